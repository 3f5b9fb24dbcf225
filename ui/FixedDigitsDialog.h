// File > Fixed Number of Digits...: the operator picks Off or a width of 2 to 15
// digits for the numbers of the next jobs.
#pragma once

#include <functional>

#include "ui/OptionDialog.h"

class QComboBox;

namespace serial_engraver {

class FixedDigitsDialog : public OptionDialog {
  Q_OBJECT

 public:
  // Opens with `digits` (0 for off) chosen; `chosen` gets the operator's choice,
  // 0 or 2 to 15, when OK is pressed.
  FixedDigitsDialog(int digits, std::function<void(int)> chosen, QWidget* parent = nullptr);

 protected:
  // Every width offered can be taken.
  [[nodiscard]] QString problem() const override { return {}; }
  void take() override;

 private:
  std::function<void(int)> chosen_;
  QComboBox* widths_ = nullptr;
};

}  // namespace serial_engraver
