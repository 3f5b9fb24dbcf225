// A small drawing of a fixture's slots as the job lays them out, seen from above
// with X to the right and Y up: each slot a box with its number, the slots left
// empty crossed out and greyed. Work offsets, each at X0 Y0 of its own, stand in
// a row under their words.
#pragma once

#include <QWidget>
#include <optional>

#include "generator/Fixture.h"

namespace serial_engraver {

class SlotDrawing : public QWidget {
  Q_OBJECT

 public:
  explicit SlotDrawing(QWidget* parent = nullptr);

  // The slots to draw; nothing draws an empty frame.
  void showFixture(std::optional<Fixture> fixture);
  [[nodiscard]] const std::optional<Fixture>& fixture() const { return fixture_; }

  [[nodiscard]] QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<Fixture> fixture_;
};

}  // namespace serial_engraver
