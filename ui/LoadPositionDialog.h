// File > Load Position...: where the tool waits at every stop, X, Y and Z in the
// job's unit, or none (all three empty: over X0 Y0 at the safe Z). Checked as the
// command line's --park is: plain numbers, Z a height above the work and not below
// the safe Z.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <string>

#include "generator/JobDefaults.h"
#include "ui/LoadPositionSetting.h"

class QLabel;
class QLineEdit;

namespace serial_engraver {

class LoadPositionDialog : public QDialog {
  Q_OBJECT

 public:
  // safe_z is the Safe Z Travel Distance the position is checked against. `chosen`
  // gets the checked position when OK is pressed; the dialog closes only then.
  LoadPositionDialog(const LoadPosition& position, Units units, std::string safe_z,
                     std::function<void(const LoadPosition&)> chosen, QWidget* parent = nullptr);

  void accept() override;

 private:
  // Why the typed position cannot be taken; empty when it can.
  [[nodiscard]] QString problemOf(const LoadPosition& position) const;

  std::string safeZ_;
  std::function<void(const LoadPosition&)> chosen_;
  QLineEdit* x_ = nullptr;
  QLineEdit* y_ = nullptr;
  QLineEdit* z_ = nullptr;
  QLabel* problem_ = nullptr;
};

// Opens the dialog over `parent`, modal to it but without a loop of its own; it is
// discarded when it closes.
LoadPositionDialog* OpenLoadPositionDialog(QWidget* parent, const LoadPosition& position,
                                           Units units, const std::string& safe_z,
                                           std::function<void(const LoadPosition&)> chosen);

}  // namespace serial_engraver
