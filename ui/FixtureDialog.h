// File > Fixture...: where the parts of a job are cut, a load at a time: one part
// at X0 Y0, a grid (columns, rows, pitches and the order the slots are filled in),
// a list of positions read from a CSV file, or the machine's work offsets; the
// slots left empty and the height the tool travels at between parts. A drawing
// shows the slots with their numbers; the choice is checked as START checks it.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "generator/JobSettings.h"
#include "ui/FixtureSetting.h"
#include "ui/OptionDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace serial_engraver {

class SlotDrawing;

class FixtureDialog : public OptionDialog {
  Q_OBJECT

 public:
  // `entries` is the job as the window holds it (its fixture shown first, its
  // unit, controller, safe Z and texts for the checks); `slotFile` the file its
  // list was read from. `chosen` gets the checked fixture when OK is pressed.
  FixtureDialog(const JobSettings& entries, const QString& slotFile,
                std::function<void(const FixtureChoice&)> chosen, QWidget* parent = nullptr);

 protected:
  [[nodiscard]] QString problem() const override;
  void take() override;

 private:
  QWidget* makeGrid(const FixtureEntries& fixture);
  QWidget* makeList(const QString& slotFile);
  QWidget* makeOffsets(const FixtureEntries& fixture);
  void browse();
  // The entries' problem, else the layout's: the drawing follows.
  void showLayout();
  // The fixture as typed, or why the typed entries cannot be one.
  [[nodiscard]] QString typed(FixtureChoice& choice) const;
  [[nodiscard]] QString judged() const;

  JobSettings entries_;
  std::function<void(const FixtureChoice&)> chosen_;
  std::array<QRadioButton*, 4> kinds_{};  // FixtureKind's order
  std::array<QWidget*, 4> panes_{};       // what each kind asks for (none for one part)
  QSpinBox* columns_ = nullptr;
  QSpinBox* rows_ = nullptr;
  QLineEdit* pitchX_ = nullptr;
  QLineEdit* pitchY_ = nullptr;
  QComboBox* order_ = nullptr;
  QLineEdit* listFile_ = nullptr;
  std::vector<QCheckBox*> offsets_;
  QLineEdit* skips_ = nullptr;
  QLineEdit* clearance_ = nullptr;
  SlotDrawing* drawing_ = nullptr;
  QString problem_;
};

}  // namespace serial_engraver
