#include "ui/LoadPositionDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "generator/JobLimits.h"
#include "rules/MachineOptionRules.h"
#include "ui/ObjectNames.h"
#include "ui/QtText.h"
#include "ui/ReasonMessages.h"
#include "ui/UnitsSetting.h"

namespace serial_engraver {

namespace names = object_names;

LoadPositionDialog::LoadPositionDialog(const LoadPosition& position, Units units,
                                       std::string safe_z,
                                       std::function<void(const LoadPosition&)> chosen,
                                       QWidget* parent)
    : QDialog(parent), safeZ_(std::move(safe_z)), chosen_(std::move(chosen)) {
  setObjectName(QLatin1String(names::kLoadPositionDialog));
  setWindowTitle(tr("Load Position"));
  const QString unit = UnitsSymbol(units);

  x_ = new QLineEdit(FromStd(position.x), this);
  x_->setObjectName(QLatin1String(names::kLoadPositionX));
  y_ = new QLineEdit(FromStd(position.y), this);
  y_->setObjectName(QLatin1String(names::kLoadPositionY));
  z_ = new QLineEdit(FromStd(position.z), this);
  z_->setObjectName(QLatin1String(names::kLoadPositionZ));

  auto* about = new QLabel(
      tr("At every stop the tool rises to Z alone, then goes to X, Y, where you load the next "
         "plate; after it, back over X0 Y0 and down to the safe Z. Z is the height above the "
         "work's surface (Z0), away from the work whatever the Z direction, at least the Safe Z "
         "Travel Distance (%1 %2). Leave all three empty for none: the tool waits over X0 Y0 at "
         "the safe Z.")
          .arg(FromStd(safeZ_), unit),
      this);
  about->setWordWrap(true);

  problem_ = new QLabel(this);
  problem_->setObjectName(QLatin1String(names::kLoadPositionProblem));
  problem_->setWordWrap(true);
  QPalette red = problem_->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  problem_->setPalette(red);
  problem_->hide();

  auto* fields = new QFormLayout;
  const std::pair<QLineEdit*, QString> rows[] = {
      {x_, tr("&X (%1):").arg(unit)},
      {y_, tr("&Y (%1):").arg(unit)},
      {z_, tr("&Z, height above the work (%1):").arg(unit)}};
  for (const auto& [field, caption] : rows) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(field);
    fields->addRow(label, field);
  }

  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Reset, this);
  buttons->button(QDialogButtonBox::Ok)->setText(tr("&OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(tr("&Cancel"));
  QPushButton* none = buttons->button(QDialogButtonBox::Reset);
  none->setText(tr("&None"));
  none->setObjectName(QLatin1String(names::kLoadPositionNone));
  connect(none, &QPushButton::clicked, this, [this] {
    for (QLineEdit* field : {x_, y_, z_}) {
      field->clear();
    }
    problem_->hide();
  });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(about);
  layout->addLayout(fields);
  layout->addWidget(problem_);
  layout->addWidget(buttons);
  setMinimumWidth(460);
}

QString LoadPositionDialog::problemOf(const LoadPosition& position) const {
  if (position.isOff()) {
    return {};
  }
  if (position.x.empty() || position.y.empty() || position.z.empty()) {
    return tr("Give X, Y and Z, or leave all three empty for no load position.");
  }
  if (!IsMachineNumber(position.x, true) || !IsMachineNumber(position.y, true)) {
    return tr("X and Y must be plain numbers such as -4 or 2.5, of at most %1 characters.")
        .arg(kMaxMachineNumber);
  }
  if (!IsMachineNumber(position.z, false)) {
    return tr("Z must be a plain number such as 1, of at most %1 characters, and not negative: "
              "it is a height above the work.")
        .arg(kMaxMachineNumber);
  }
  if (IsBelowSafeZ(position.z, safeZ_)) {
    return JobProblemMessage(JobProblem::ParkBelowSafeZ) + QLatin1Char(' ') +
           JobProblemAdvice(JobProblem::ParkBelowSafeZ);
  }
  return {};
}

void LoadPositionDialog::accept() {
  const LoadPosition typed{x_->text().trimmed().toStdString(), y_->text().trimmed().toStdString(),
                           z_->text().trimmed().toStdString()};
  const QString problem = problemOf(typed);
  if (!problem.isEmpty()) {
    problem_->setText(problem);
    problem_->show();
    adjustSize();  // room for the message, the entries keeping theirs
    return;
  }
  chosen_(typed);
  QDialog::accept();
}

LoadPositionDialog* OpenLoadPositionDialog(QWidget* parent, const LoadPosition& position,
                                           Units units, const std::string& safe_z,
                                           std::function<void(const LoadPosition&)> chosen) {
  auto* dialog = new LoadPositionDialog(position, units, safe_z, std::move(chosen), parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
  return dialog;
}

}  // namespace serial_engraver
