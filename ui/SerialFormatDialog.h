// File > Serial Format...: the template of the text each plate engraves, the
// fields it may use and what each writes, and, as it is typed, the first and last
// texts of the job the window holds, dated the job's date (today unless another
// day is chosen). Refused as the command line refuses --format: a character that
// cannot be engraved, no {N} or a second one, a text too long.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "serial/CalendarDate.h"
#include "generator/JobSettings.h"
#include "ui/OptionDialog.h"

class QDateEdit;
class QLabel;
class QLineEdit;

namespace serial_engraver {

// What the dialog hands the window.
struct SerialFormatChoice {
  std::string format;
  // The job's date, "YYYY-MM-DD"; empty for today (the day of each START).
  std::string date;
};

class SerialFormatDialog : public OptionDialog {
  Q_OBJECT

 public:
  // `entries` is the job as the window holds it (its serial_format is the template
  // shown first, its job_date the date, empty for today); the example takes its
  // starting number, count and fixed digits. `chosen` gets the template and the
  // date when OK is pressed and they are taken; the dialog closes only then.
  SerialFormatDialog(const JobSettings& entries,
                     std::function<void(const SerialFormatChoice&)> chosen,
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
  // The date fields' words and the example for the chosen date.
  void showDate();

  JobSettings entries_;
  CalendarDate date_;
  std::function<void(const SerialFormatChoice&)> chosen_;
  QLineEdit* template_ = nullptr;
  QDateEdit* dateEntry_ = nullptr;
  QLabel* example_ = nullptr;
  // The words of the date fields, {YY} to {DDD}.
  std::vector<std::pair<QString, QLabel*>> dateWords_;
};

}  // namespace serial_engraver
