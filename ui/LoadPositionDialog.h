// File > Load Position...: where the tool waits at every stop, X, Y and Z in the
// job's unit, or none (all three empty: over X0 Y0 at the safe Z). Checked as the
// command line's --park is: plain numbers, Z a height above the work and not below
// the safe Z.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "generator/JobDefaults.h"
#include "ui/LoadPositionSetting.h"
#include "ui/OptionDialog.h"

class QLineEdit;

namespace serial_engraver {

class LoadPositionDialog : public OptionDialog {
  Q_OBJECT

 public:
  // safe_z is the Safe Z Travel Distance the position is checked against. `chosen`
  // gets the checked position when OK is pressed; the dialog closes only then.
  LoadPositionDialog(const LoadPosition& position, Units units, std::string safe_z,
                     std::function<void(const LoadPosition&)> chosen, QWidget* parent = nullptr);

 protected:
  [[nodiscard]] QString problem() const override;
  void take() override;

 private:
  [[nodiscard]] LoadPosition typed() const;

  Units units_;
  std::string safeZ_;
  std::function<void(const LoadPosition&)> chosen_;
  QLineEdit* x_ = nullptr;
  QLineEdit* y_ = nullptr;
  QLineEdit* z_ = nullptr;
};

}  // namespace serial_engraver
