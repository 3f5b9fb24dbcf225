// File > Spindle...: the spindle's speed (empty for none: no spindle words) and the
// dwell after it starts, checked as the command line's --spindle and --dwell are.
// The standard profile writes no spindle words, and the dialog says so.
#pragma once

#include <functional>

#include "generator/ControllerProfile.h"
#include "ui/OptionDialog.h"
#include "ui/SpindleSetting.h"

class QLineEdit;

namespace serial_engraver {

class SpindleDialog : public OptionDialog {
  Q_OBJECT

 public:
  // `chosen` gets the checked choice when OK is pressed; the dialog closes only then.
  SpindleDialog(const SpindleChoice& spindle, ControllerProfile profile,
                std::function<void(const SpindleChoice&)> chosen, QWidget* parent = nullptr);

 protected:
  [[nodiscard]] QString problem() const override;
  void take() override;

 private:
  std::function<void(const SpindleChoice&)> chosen_;
  QLineEdit* speed_ = nullptr;
  QLineEdit* dwell_ = nullptr;
};

}  // namespace serial_engraver
