/*
 * Wires the three counting and height fields to their handlers. Each handler stores that field's
 * validity, colours the field, and then runs updateStart. updateStart reads the whole job through
 * the entries_ callback and the file name through fileName_, asks CheckReady, and sets START's
 * caption, enabled state and colour. setListed swaps the two counting entries for a count of one
 * from 1, so that they always pass.
 */
#include "ui/EntryChecks.h"

#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <optional>
#include <string>
#include <utility>

#include "rules/InputRules.h"
#include "ui/QtText.h"

namespace serial_engraver {
namespace {

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);

}  // namespace

// The field colour and the button face are read here, before any check recolours them, so valid
// fields and an unready START can return to the style's own colours.
EntryChecks::EntryChecks(QLineEdit* startingNumber, QLineEdit* plateCount, QLineEdit* textHeight,
                         QPushButton* start, std::function<JobSettings()> entries,
                         std::function<QString()> fileName, QObject* parent)
    : QObject(parent),
      startingNumber_(startingNumber),
      plateCount_(plateCount),
      textHeight_(textHeight),
      start_(start),
      entries_(std::move(entries)),
      fileName_(std::move(fileName)),
      normalField_(startingNumber->palette().color(QPalette::Base)),
      buttonFace_(start->palette().color(QPalette::Button)) {
  connect(startingNumber_, &QLineEdit::textChanged, this, &EntryChecks::onStartingNumberChanged);
  connect(plateCount_, &QLineEdit::textChanged, this, &EntryChecks::onPlateCountChanged);
  connect(textHeight_, &QLineEdit::textChanged, this, &EntryChecks::onTextHeightChanged);
}

void EntryChecks::onStartingNumberChanged(const QString& text) {
  // The field's validity is stored before updateStart runs, because updateStart reads all three
  // flags together.
  startingNumberValid_ = ValidateDigits(text.toStdString());
  showValidity(startingNumber_, startingNumberValid_);
  updateStart();
}

void EntryChecks::onPlateCountChanged(const QString& text) {
  plateCountValid_ = ValidateDigits(text.toStdString());
  showValidity(plateCount_, plateCountValid_);
  updateStart();
}

void EntryChecks::onTextHeightChanged(const QString& text) {
  textHeightValid_ = ValidateHeight(text.toStdString());
  if (textHeightValid_) {
    if (const std::optional<std::string> replacement = HeightReplacement(text.toStdString())) {
      // When the nested run finishes, textHeightValid_ holds its result for the replaced text, and
      // the lines below use that result. The chain stops only once HeightReplacement gives
      // nothing.
      textHeight_->setText(FromStd(*replacement));  // runs this handler again, nested
    }
  }
  showValidity(textHeight_, textHeightValid_);
  updateStart();
}

void EntryChecks::setListed(bool listed) {
  // Readiness is judged again at once, because the counting entries count or not depending on this
  // flag.
  listed_ = listed;
  updateStart();
}

void EntryChecks::showValidity(QLineEdit* field, bool valid) {
  // Only the enabled look: a locked entry keeps the style's grey, like every other.
  QPalette palette = field->palette();
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    // Only the field's Base colour changes, so the text colour and the other roles keep the
    // style's.
    palette.setColor(group, QPalette::Base, valid ? normalField_ : kRed);
  }
  field->setPalette(palette);
}

void EntryChecks::updateStart() {
  const JobSettings typed = entries_();
  const std::string fileName = fileName_().toStdString();
  // A list stands in for the counting entries: they pass as a count of one from 1.
  const std::string one = "1";
  // START is ready exactly when CheckReady's result tests false. A ready START is captioned,
  // enabled and green. Otherwise it is blank, disabled and given the saved face colour.
  const bool ready =
      !CheckReady({listed_ ? one : typed.starting_number, listed_ ? one : typed.plate_count,
                   typed.text_height, typed.depth, typed.feed_rate, typed.safe_z, fileName,
                   listed_ || startingNumberValid_, listed_ || plateCountValid_, textHeightValid_});
  start_->setText(ready ? tr("START") : QString());
  start_->setEnabled(ready);
  QPalette palette = start_->palette();
  palette.setColor(QPalette::Button, ready ? kGreen : buttonFace_);
  start_->setPalette(palette);
}

}  // namespace serial_engraver
