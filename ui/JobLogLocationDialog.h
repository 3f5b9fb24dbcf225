// File > Job Log Location...: where START records each job (and checks that its
// numbers were not engraved before), where the next-number hint and the Job Log
// window read: the usual file, another file, or a registry on a PostgreSQL
// server that several stations share. An address with a password of its own is
// refused: it would be kept in clear in the settings file.
#pragma once

#include <filesystem>
#include <functional>

#include "ui/OptionDialog.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace serial_engraver {

enum class LogLocationProblem;

class JobLogLocationDialog : public OptionDialog {
  Q_OBJECT

 public:
  // `location` is the kept one, empty for the usual file; `chosen` gets the
  // checked choice (empty for the usual file) when OK is pressed, and the dialog
  // closes only then.
  JobLogLocationDialog(const std::filesystem::path& location,
                       std::function<void(const std::filesystem::path&)> chosen,
                       QWidget* parent = nullptr);

 protected:
  [[nodiscard]] QString problem() const override;
  void take() override;

 private:
  // Opens the file dialog without a loop of its own; its choice fills the path.
  void browse();
  // Only the checked choice's entry can be typed in.
  void enableEntries();
  // The place the checked choice names (empty for the usual file), and what is
  // wrong with it.
  [[nodiscard]] std::filesystem::path typed() const;
  [[nodiscard]] LogLocationProblem check() const;
  [[nodiscard]] QString problemText(LogLocationProblem problem) const;

  std::function<void(const std::filesystem::path&)> chosen_;
  QRadioButton* usual_ = nullptr;
  QRadioButton* file_ = nullptr;
  QRadioButton* server_ = nullptr;
  QLineEdit* path_ = nullptr;
  QPushButton* browse_ = nullptr;
  QLineEdit* address_ = nullptr;
};

}  // namespace serial_engraver
