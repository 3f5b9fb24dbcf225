// The window's check box and option buttons drawn inside their fixed boxes: the
// caption is made a pixel or two smaller rather than cut off where the stand-in
// font runs wider, and the whole box takes clicks.
#pragma once

#include <QCheckBox>
#include <QRadioButton>

namespace serial_engraver {

// The arc-code check box: its caption wraps, and the whole box takes clicks.
class WrappingCheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  void paintEvent(QPaintEvent* event) override;

  [[nodiscard]] bool hitButton(const QPoint& pos) const override;
};

// An option button whose one-line caption stays inside its 13-pixel-high box.
class FittedRadioButton : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  void paintEvent(QPaintEvent* event) override;

  [[nodiscard]] bool hitButton(const QPoint& pos) const override;
};

}  // namespace serial_engraver
