/*
 * Builds the Serial Format dialog and keeps its check and example in step with the template line
 * and the date entry. Editing the template calls showTemplate, which rechecks the template and
 * either hides the example or shows the job's first and last serials. Changing the date calls
 * showDate, which rewrites the date fields' words and then calls showTemplate. NumbersOf derives
 * the job's numbers from the window's settings for both the check and the example, so both judge
 * the same numbers. take() hands the template and the date (empty when it is today) to the chosen
 * callback.
 */
#include "ui/SerialFormatDialog.h"

#include <QDate>
#include <QDateEdit>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>
#include <variant>

#include "generator/JobLimits.h"
#include "serial/SerialFormat.h"
#include "serial/SerialTexts.h"
#include "rules/InputRules.h"
#include "ui/ObjectNames.h"
#include "ui/QtText.h"
#include "ui/ReasonMessages.h"

namespace serial_engraver {
namespace {

namespace names = object_names;

// The numbers the example shows: the job's first and last as the window holds
// them, or nothing where the entries do not give one.
struct ExampleNumbers {
  std::optional<std::uint64_t> first;
  // Set only when the count is above one and the last number stays below kPlateNumberLimit.
  std::optional<std::uint64_t> last;
};

ExampleNumbers NumbersOf(const JobSettings& entries) {
  ExampleNumbers numbers;
  // START's own check: an empty entry is no number, not 0.
  if (!ValidateDigits(entries.starting_number) || entries.starting_number.empty()) {
    return numbers;
  }
  // first may still be empty when DigitTextValue gives no value; the test below then leaves last
  // empty as well.
  numbers.first = DigitTextValue(entries.starting_number);
  const std::optional<std::uint64_t> count = DigitTextValue(entries.plate_count);
  // Example: starting number 100 and count 5 give last 100 + 5 - 1 = 104. A count of 1, a count
  // above kMaxPlateCount, or a last number reaching kPlateNumberLimit leaves only first.
  if (numbers.first && count && *count > 1 &&
      *count <= static_cast<std::uint64_t>(kMaxPlateCount) &&
      *numbers.first + *count - 1 < kPlateNumberLimit) {
    numbers.last = *numbers.first + *count - 1;
  }
  return numbers;
}

}  // namespace

// An empty or unparsable job_date falls back to today, so the date entry always opens on a real
// day.
SerialFormatDialog::SerialFormatDialog(const JobSettings& entries,
                                       std::function<void(const SerialFormatChoice&)> chosen,
                                       QWidget* parent)
    : OptionDialog(tr("Serial Format"), names::kSerialFormatDialog, names::kSerialFormatProblem,
                   parent),
      entries_(entries),
      date_(ParseCalendarDate(entries.job_date).value_or(TodayLocal())),
      chosen_(std::move(chosen)) {
  auto* about = new QLabel(
      tr("What each plate engraves: capital letters, digits, -, /, . and single spaces between "
         "them as they stand, and these fields (click one to put it in):"),
      this);
  about->setWordWrap(true);

  // Starts from the window's current template; the fixed-pitch font makes the fields and spaces
  // easy to count.
  template_ = new QLineEdit(FromStd(entries_.serial_format), this);
  template_->setObjectName(QLatin1String(names::kSerialFormatTemplate));
  template_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

  // Each field with what it writes; the date fields with what they write on the
  // job's date (showDate).
  const std::pair<const char*, QString> fields[] = {
      {"{N}", tr("the plate number, with the fixed number of digits of File > Fixed Number of "
                 "Digits; exactly once")},
      {"{YY}", tr("the year of the job's date, two digits (beside {WW}, the week's year): %1")},
      {"{YYYY}", tr("the year of the job's date (beside {WW}, the week's year): %1")},
      {"{MM}", tr("the month, 01 to 12: %1")},
      {"{DD}", tr("the day of the month, 01 to 31: %1")},
      {"{WW}", tr("the ISO week, 01 to 53: %1")},
      {"{DDD}", tr("the day of the year, 001 to 366: %1")},
      {"{C}", tr("a check character over the letters and digits before it: a digit when they "
                 "are all digits, else a digit or a letter")},
  };
  auto* table = new QGridLayout;
  table->setColumnStretch(1, 1);
  int row = 0;
  for (const auto& [field, meaning] : fields) {
    auto* insert = new QPushButton(QLatin1String(field), this);
    // The object name is the prefix followed by the field without its braces; for example, {YYYY}
    // adds YYYY.
    insert->setObjectName(QLatin1String(names::kSerialFormatFieldPrefix) +
                          QString::fromLatin1(field).mid(1).chopped(1));
    insert->setToolTip(tr("Put %1 in the format at the cursor").arg(QLatin1String(field)));
    // Not auto-default, so a field button that has focus does not take Enter as the dialog's
    // default button.
    insert->setAutoDefault(false);
    // The field goes in at the cursor, replacing any selected text, and focus returns so typing
    // continues there.
    connect(insert, &QPushButton::clicked, this, [this, field = QLatin1String(field)] {
      template_->insert(field);
      template_->setFocus();
    });
    auto* words = new QLabel(meaning, this);
    words->setWordWrap(true);
    // Only the date fields' words hold %1. They are met in the order {YY}, {YYYY}, {MM}, {DD},
    // {WW}, {DDD}, which is the order of the values in showDate.
    if (meaning.contains(QLatin1String("%1"))) {
      dateWords_.emplace_back(meaning, words);
    }
    table->addWidget(insert, row, 0);
    table->addWidget(words, row, 1);
    ++row;
  }

  example_ = new QLabel(this);
  example_->setObjectName(QLatin1String(names::kSerialFormatExample));
  example_->setWordWrap(true);
  example_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* templateLabel = new QLabel(tr("&Format:"), this);
  templateLabel->setBuddy(template_);
  auto* entry = new QHBoxLayout;
  entry->addWidget(templateLabel);
  entry->addWidget(template_, 1);

  // The day the date fields are dated and the job recorded with: today unless
  // another is chosen (a lot made yesterday, a job made again).
  dateEntry_ = new QDateEdit(QDate(date_.year, date_.month, date_.day), this);
  dateEntry_->setObjectName(QLatin1String(names::kSerialFormatDate));
  dateEntry_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  dateEntry_->setCalendarPopup(true);
  // Years 1 to 9999 keep the year within the four digits that showDate writes it in.
  dateEntry_->setMinimumDate(QDate(1, 1, 1));
  dateEntry_->setMaximumDate(QDate(9999, 12, 31));
  auto* today = new QPushButton(tr("&Today"), this);
  today->setObjectName(QLatin1String(names::kSerialFormatToday));
  today->setAutoDefault(false);
  connect(today, &QPushButton::clicked, this, [this] {
    const CalendarDate now = TodayLocal();
    // Setting the date fires dateChanged, so showDate updates the words and the example.
    dateEntry_->setDate(QDate(now.year, now.month, now.day));
  });
  auto* dateLabel = new QLabel(tr("Job's &date:"), this);
  dateLabel->setBuddy(dateEntry_);
  auto* dateRow = new QHBoxLayout;
  dateRow->addWidget(dateLabel);
  dateRow->addWidget(dateEntry_);
  dateRow->addWidget(today);
  dateRow->addStretch(1);

  // setText fires textChanged, which rechecks the default template and redraws the example.
  QPushButton* alone = addButton(tr("Number &Alone"), names::kSerialFormatNumberAlone);
  connect(alone, &QPushButton::clicked, this,
          [this] { template_->setText(FromStd(kDefaultSerialFormat)); });
  connect(template_, &QLineEdit::textChanged, this, &SerialFormatDialog::showTemplate);
  connect(dateEntry_, &QDateEdit::dateChanged, this, &SerialFormatDialog::showDate);

  addContent(about);
  addContent(table);
  addContent(entry);
  addContent(dateRow);
  addContent(example_);
  setMinimumWidth(480);
  // Fills the date words and, through showTemplate, the check and the example before the dialog is
  // first shown.
  showDate();
}

void SerialFormatDialog::showDate() {
  const QDate chosen = dateEntry_->date();
  // date_ follows the entry, so the example and take() use the day shown.
  date_ = CalendarDate{chosen.year(), chosen.month(), chosen.day()};
  const auto two = [](int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
  };
  // Padded to four digits; a year of 7 becomes 0007, and {YY} takes 07 from its right.
  const QString year = QStringLiteral("%1").arg(date_.year, 4, 10, QLatin1Char('0'));
  const QString values[] = {
      year.right(2),       year,
      two(date_.month),    two(date_.day),
      two(IsoWeek(date_)), QStringLiteral("%1").arg(DayOfYear(date_), 3, 10, QLatin1Char('0'))};
  // Paired by position with dateWords_; the bound on both sizes stops at the shorter of the two.
  for (std::size_t i = 0; i < dateWords_.size() && i < std::size(values); ++i) {
    dateWords_[i].second->setText(dateWords_[i].first.arg(values[i]));
  }
  showTemplate();
}

QString SerialFormatDialog::problem() const {
  // ParseTyped gives either the parsed format or a FormatError, and ProblemOf picks out the error.
  const FormatResult format = SerialFormat::ParseTyped(template_->text().toStdString());
  if (const FormatError* error = ProblemOf(format)) {
    return FormatErrorMessage(*error);
  }
  // START's own rule, for this job's widest number as far as the entries give it.
  const ExampleNumbers numbers = NumbersOf(entries_);
  // The last number is the widest in the job, so it is checked when known, and the first one
  // otherwise.
  if (IsSerialTooLong(template_->text().toStdString(),
                      WidestDigits(numbers.last ? numbers.last : numbers.first, entries_.digits))) {
    // The message and its advice are joined by a space into one problem text.
    return JobProblemMessage(JobProblem::SerialTooLong, entries_.units) + QLatin1Char(' ') +
           JobProblemAdvice(JobProblem::SerialTooLong);
  }
  return {};
}

void SerialFormatDialog::showTemplate() {
  recheck();
  if (isVisible()) {
    fitWords();  // the message may have made the dialog grow
  }
  const std::string text = template_->text().toStdString();
  // The example is hidden rather than left showing serials from a template that cannot be taken.
  if (!problem().isEmpty()) {
    example_->clear();
    example_->hide();
    return;
  }
  // problem() has just accepted this text, so the parse is expected to hold a SerialFormat, and
  // std::get relies on that. Resolved fixes the date fields to date_.
  const SerialTexts texts(std::get<SerialFormat>(SerialFormat::Parse(text)).Resolved(date_),
                          entries_.digits);
  const ExampleNumbers numbers = NumbersOf(entries_);
  if (!numbers.first) {
    // With no starting number, number 1 is shown as a sample.
    example_->setText(tr("Number 1 engraves %1. Type a Starting Number to see this job's texts.")
                          .arg(FromStd(texts.Text(1))));
  } else if (!numbers.last) {
    example_->setText(tr("This job engraves %1.").arg(FromStd(texts.Text(*numbers.first))));
  } else {
    example_->setText(
        tr("This job engraves %1 ... %2.")
            .arg(FromStd(texts.Text(*numbers.first)), FromStd(texts.Text(*numbers.last))));
  }
  example_->show();
}

void SerialFormatDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The labels' widths are final only once the dialog is shown, so the wrapped heights are
  // measured here.
  fitWords();
}

void SerialFormatDialog::fitWords() {
  // Activated first, so that each label has its real width before heightForWidth is asked.
  layout()->activate();
  for (QLabel* words : findChildren<QLabel*>()) {
    // The fixed words; the example and the problem change as the format is typed.
    if (words->wordWrap() && words != example_ &&
        words->objectName() != QLatin1String(names::kSerialFormatProblem)) {
      // Pins each fixed label to the height its wrapped lines need at its current width.
      words->setMinimumHeight(words->heightForWidth(words->width()));
    }
  }
  // Activated again, so that the new minimum heights count in the layout's totals.
  layout()->activate();
  const int needed = std::max(layout()->totalMinimumSize().height(),
                              layout()->totalHeightForWidth(width()));
  // The dialog only grows here; one that is already tall enough is left as it is.
  if (needed > height()) {
    resize(width(), needed);
  }
}

void SerialFormatDialog::take() {
  // Today's date is no fixed day: the job is dated the day START is pressed.
  const bool today = date_ == TodayLocal();
  // An empty date stands for today, so the job takes the date of each START; any other day is
  // written as text.
  chosen_({template_->text().toStdString(), today ? std::string() : CalendarDateText(date_)});
}

}  // namespace serial_engraver
