#include "ui/SpindleDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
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
    : QDialog(parent), chosen_(std::move(chosen)) {
  setObjectName(QLatin1String(names::kSpindleDialog));
  setWindowTitle(tr("Spindle"));

  speed_ = new QLineEdit(FromStd(spindle.rpm), this);
  speed_->setObjectName(QLatin1String(names::kSpindleSpeed));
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

  problem_ = new QLabel(this);
  problem_->setObjectName(QLatin1String(names::kSpindleProblem));
  problem_->setWordWrap(true);
  QPalette red = problem_->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  problem_->setPalette(red);
  problem_->hide();

  auto* fields = new QFormLayout;
  auto* speedLabel = new QLabel(tr("Spindle &speed (RPM):"), this);
  speedLabel->setBuddy(speed_);
  auto* dwellLabel = new QLabel(tr("&Dwell after starting (seconds):"), this);
  dwellLabel->setBuddy(dwell_);
  fields->addRow(speedLabel, speed_);
  fields->addRow(dwellLabel, dwell_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(tr("&OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(tr("&Cancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(about);
  layout->addLayout(fields);
  layout->addWidget(standard);
  layout->addWidget(problem_);
  layout->addWidget(buttons);
  setMinimumWidth(420);
}

void SpindleDialog::accept() {
  const std::string speedText = speed_->text().trimmed().toStdString();
  const std::string dwellText = dwell_->text().trimmed().toStdString();
  const std::optional<std::string> speed = SpindleSpeedValue(speedText);
  const std::optional<std::string> dwell = DwellSecondsValue(dwellText);
  QString problem;
  if (!speedText.empty() && !speed) {
    problem = tr("The spindle speed must be a whole number of RPM from %1 to %2, or empty for "
                 "no spindle words.")
                  .arg(kMinSpindleRpm)
                  .arg(kMaxSpindleRpm);
    speed_->setFocus();
  } else if (!dwell) {
    problem = tr("The dwell must be a number of seconds from 0 to %1, such as 2 or 1.5.")
                  .arg(kMaxDwellSeconds);
    dwell_->setFocus();
  }
  if (!problem.isEmpty()) {
    problem_->setText(problem);
    problem_->show();
    adjustSize();  // room for the message, the entries keeping theirs
    return;
  }
  chosen_({speed.value_or(std::string()), *dwell});
  QDialog::accept();
}

SpindleDialog* OpenSpindleDialog(QWidget* parent, const SpindleChoice& spindle,
                                 ControllerProfile profile,
                                 std::function<void(const SpindleChoice&)> chosen) {
  auto* dialog = new SpindleDialog(spindle, profile, std::move(chosen), parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
  return dialog;
}

}  // namespace serial_engraver
