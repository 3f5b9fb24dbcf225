/*
 * Offers Off or each width from kMinFixedDigits to kMaxFixedDigits in one combo box. Each item
 * carries its width as data, 0 for Off, and take() passes that data to the callback.
 */
#include "ui/FixedDigitsDialog.h"

#include <QComboBox>
#include <QLabel>
#include <algorithm>
#include <utility>

#include "generator/JobLimits.h"
#include "ui/ObjectNames.h"

namespace serial_engraver {

namespace names = object_names;

FixedDigitsDialog::FixedDigitsDialog(int digits, std::function<void(int)> chosen, QWidget* parent)
    : OptionDialog(tr("Fixed Number of Digits"), names::kFixedDigitsDialog,
                   names::kFixedDigitsProblem, parent),
      chosen_(std::move(chosen)) {
  widths_ = new QComboBox(this);
  widths_->setObjectName(QLatin1String(names::kFixedDigitsWidth));
  widths_->addItem(tr("Off"), 0);
  for (int width = kMinFixedDigits; width <= kMaxFixedDigits; ++width) {
    widths_->addItem(QString::number(width), width);
  }
  // findData gives -1 for a width that is not offered, such as 1 or 16, and max turns that into
  // index 0, Off.
  widths_->setCurrentIndex(std::max(0, widths_->findData(digits)));

  auto* about =
      new QLabel(tr("Engrave every number with this many digits, padded with leading zeros\n"
                    "(42 with 6 digits is 000042); Off engraves numbers as their value:"),
                 this);
  about->setBuddy(widths_);
  addContent(about);
  addContent(widths_);
  // Runs the base dialog's check once the content is in place.
  recheck();
}

void FixedDigitsDialog::take() { chosen_(widths_->currentData().toInt()); }

}  // namespace serial_engraver
