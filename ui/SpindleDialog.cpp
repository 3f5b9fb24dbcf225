/*
 * Edits the spindle speed and the dwell after it starts, within OptionDialog's frame. The
 * constructor fills both fields from the current choice, shows the note about the standard profile
 * only when that profile is chosen, and passes both fields to watch() before a first recheck().
 * problem() tests the trimmed texts with the same value functions the command line uses, and
 * take() hands the values those functions return to the callback.
 */
#include "ui/SpindleDialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <optional>
#include <string>
#include <utility>

#include "rules/MachineOptionRules.h"
#include "ui/ControllerChoice.h"
#include "ui/ObjectNames.h"
#include "ui/QtText.h"

namespace serial_engraver {

namespace names = object_names;

SpindleDialog::SpindleDialog(const SpindleChoice& spindle, ControllerProfile profile,
                             std::function<void(const SpindleChoice&)> chosen, QWidget* parent)
    : OptionDialog(tr("Spindle"), names::kSpindleDialog, names::kSpindleProblem, parent),
      chosen_(std::move(chosen)) {
  speed_ = new QLineEdit(FromStd(spindle.rpm), this);
  speed_->setObjectName(QLatin1String(names::kSpindleSpeed));
  // The placeholder shows that an empty speed means no spindle words.
  speed_->setPlaceholderText(tr("none"));
  dwell_ = new QLineEdit(FromStd(spindle.dwell), this);
  dwell_->setObjectName(QLatin1String(names::kDwellSeconds));

  auto* about = new QLabel(
      tr("With a speed, the spindle is started (M3 S) before every plate and waited for, "
         "and stopped (M5) before every stop and at the end. Leave the speed empty to write "
         "no spindle words and switch the spindle by hand."),
      this);
  about->setWordWrap(true);

  // Mach-style and Fanuc-style controls read G4's P word as seconds or as
  // milliseconds by their setup: a wrong guess cuts with the spindle not up to speed.
  auto* standard = new QLabel(
      tr("%1 writes no spindle words: its controllers read the dwell (G4 P) in seconds or in "
         "milliseconds by their setup. Switch the spindle by hand, or choose LinuxCNC or GRBL "
         "in the Controller menu.")
          .arg(ControllerName(ControllerProfile::Standard)),
      this);
  standard->setObjectName(QLatin1String(names::kSpindleStandardNote));
  standard->setWordWrap(true);
  standard->setVisible(profile == ControllerProfile::Standard);

  auto* fields = new QFormLayout;
  auto* speedLabel = new QLabel(tr("Spindle &speed (RPM):"), this);
  speedLabel->setBuddy(speed_);
  auto* dwellLabel = new QLabel(tr("&Dwell after starting (seconds):"), this);
  dwellLabel->setBuddy(dwell_);
  fields->addRow(speedLabel, speed_);
  fields->addRow(dwellLabel, dwell_);

  addContent(about);
  addContent(fields);
  addContent(standard);
  setMinimumWidth(420);
  watch(speed_);
  watch(dwell_);
  recheck();
}

QString SpindleDialog::problem() const {
  const std::string speed = speed_->text().trimmed().toStdString();
  // An empty speed is allowed and means off; only a non-empty text must pass SpindleSpeedValue.
  if (!speed.empty() && !SpindleSpeedValue(speed)) {
    return tr("The spindle speed must be a whole number of RPM from %1 to %2, or empty for "
              "no spindle words.")
        .arg(kMinSpindleRpm)
        .arg(kMaxSpindleRpm);
  }
  // Unlike the speed, an empty dwell gets no exception: DwellSecondsValue alone decides whether
  // the text is taken.
  if (!DwellSecondsValue(dwell_->text().trimmed().toStdString())) {
    return tr("The dwell must be a number of seconds from 0 to %1, such as 2 or 1.5.")
        .arg(kMaxDwellSeconds);
  }
  return {};
}

void SpindleDialog::take() {
  const std::string speed = speed_->text().trimmed().toStdString();
  // The choice holds what the value functions return, not the typed text, so it is stored in their
  // form; value_or matters only if take() runs with a text they refuse.
  chosen_({SpindleSpeedValue(speed).value_or(std::string()),
           DwellSecondsValue(dwell_->text().trimmed().toStdString()).value_or(std::string())});
}

}  // namespace serial_engraver
