// File > Spindle...: the spindle's speed (empty for none: no spindle words) and the
// dwell after it starts, checked as the command line's --spindle and --dwell are.
// The standard profile writes no spindle words, and the dialog says so.
#pragma once

#include <QDialog>
#include <functional>

#include "generator/ControllerProfile.h"
#include "ui/SpindleSetting.h"

class QLabel;
class QLineEdit;

namespace serial_engraver {

class SpindleDialog : public QDialog {
  Q_OBJECT

 public:
  // `chosen` gets the checked choice when OK is pressed; the dialog closes only then.
  SpindleDialog(const SpindleChoice& spindle, ControllerProfile profile,
                std::function<void(const SpindleChoice&)> chosen, QWidget* parent = nullptr);

  void accept() override;

 private:
  std::function<void(const SpindleChoice&)> chosen_;
  QLineEdit* speed_ = nullptr;
  QLineEdit* dwell_ = nullptr;
  QLabel* problem_ = nullptr;
};

// Opens the dialog over `parent`, modal to it but without a loop of its own (the
// window's timers go on); it is discarded when it closes.
SpindleDialog* OpenSpindleDialog(QWidget* parent, const SpindleChoice& spindle,
                                 ControllerProfile profile,
                                 std::function<void(const SpindleChoice&)> chosen);

}  // namespace serial_engraver
