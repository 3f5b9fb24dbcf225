// File > Serial Format...: the template of the text each plate engraves, the
// fields it may use and what each writes, and, as it is typed, the first and last
// texts of the job the window holds. Refused as the command line refuses --format:
// a character that cannot be engraved, no {N} or a second one, a text too long.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "serial/CalendarDate.h"
#include "generator/JobSettings.h"
#include "ui/OptionDialog.h"

class QLabel;
class QLineEdit;

namespace serial_engraver {

class SerialFormatDialog : public OptionDialog {
  Q_OBJECT

 public:
  // `entries` is the job as the window holds it (its serial_format is the template
  // shown first); the example takes its starting number, count and fixed digits
  // and `date` for the date fields. `chosen` gets the template when OK is pressed
  // and it is taken; the dialog closes only then.
  SerialFormatDialog(const JobSettings& entries, const CalendarDate& date,
                     std::function<void(const std::string&)> chosen, QWidget* parent = nullptr);

  // Today's date, as the fields show it.
  SerialFormatDialog(const JobSettings& entries, std::function<void(const std::string&)> chosen,
                     QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
  [[nodiscard]] QString problem() const override;
  void take() override;

 private:
  // Tall enough for every wrapped line at the width the dialog has (a scaled
  // font's lines are not always what the layout's first guess allowed for).
  void fitWords();
  // The example, or why the typed template cannot be taken.
  void showTemplate();

  JobSettings entries_;
  CalendarDate date_;
  std::function<void(const std::string&)> chosen_;
  QLineEdit* template_ = nullptr;
  QLabel* example_ = nullptr;
};

}  // namespace serial_engraver
