/*
 * Builds the Load Position dialog: three text fields for X, Y and Z, filled from the given
 * position, with a None button that empties all three. Each field is passed to OptionDialog's
 * watch, and recheck runs once the fields exist. problem() judges the trimmed text: all empty
 * means no load position, a partial set is refused, X and Y may be negative, Z may not, and Z
 * below the safe Z is refused with the job's own message. take() hands the typed position to the
 * `chosen` callback.
 */
#include "ui/LoadPositionDialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
    : OptionDialog(tr("Load Position"), names::kLoadPositionDialog, names::kLoadPositionProblem,
                   parent),
      units_(units),
      safeZ_(std::move(safe_z)),
      chosen_(std::move(chosen)) {
  // The one unit symbol goes into the explanation and into every row's caption.
  const QString unit = UnitsSymbol(units);

  x_ = new QLineEdit(FromStd(position.x), this);
  x_->setObjectName(QLatin1String(names::kLoadPositionX));
  y_ = new QLineEdit(FromStd(position.y), this);
  y_->setObjectName(QLatin1String(names::kLoadPositionY));
  z_ = new QLineEdit(FromStd(position.z), this);
  z_->setObjectName(QLatin1String(names::kLoadPositionZ));

  // The safe Z and the unit fill %1 and %2, so the operator reads the least Z the check below
  // allows.
  auto* about = new QLabel(
      tr("At every stop the tool rises to Z alone, then goes to X, Y, where you load the next "
         "plate; after it, back over X0 Y0 and down to the safe Z. Z is the height above the "
         "work's surface (Z0), away from the work whatever the Z direction, at least the Safe Z "
         "Travel Distance (%1 %2). Leave all three empty for none: the tool waits over X0 Y0 at "
         "the safe Z.")
          .arg(FromStd(safeZ_), unit),
      this);
  about->setWordWrap(true);

  auto* fields = new QFormLayout;
  const std::pair<QLineEdit*, QString> rows[] = {
      {x_, tr("&X (%1):").arg(unit)},
      {y_, tr("&Y (%1):").arg(unit)},
      {z_, tr("&Z, height above the work (%1):").arg(unit)}};
  for (const auto& [field, caption] : rows) {
    auto* label = new QLabel(caption, this);
    // The & in each caption marks a shortcut key, and the buddy sends that key to the row's field.
    label->setBuddy(field);
    fields->addRow(label, field);
  }

  QPushButton* none = addButton(tr("&None"), names::kLoadPositionNone);
  // None only clears the fields and leaves the dialog open; the all-empty position it leaves is
  // one problem() accepts.
  connect(none, &QPushButton::clicked, this, [this] {
    for (QLineEdit* field : {x_, y_, z_}) {
      field->clear();
    }
  });

  addContent(about);
  addContent(fields);
  setMinimumWidth(460);
  for (QLineEdit* field : {x_, y_, z_}) {
    watch(field);
  }
  // Runs only after the three fields are made and watched, because problem() reads them.
  recheck();
}

// Trimmed, so " 2.5 " is taken as "2.5" and a field of spaces counts as empty.
LoadPosition LoadPositionDialog::typed() const {
  return {x_->text().trimmed().toStdString(), y_->text().trimmed().toStdString(),
          z_->text().trimmed().toStdString()};
}

// Checks run in order and the first failure is returned; an empty string means no problem. For
// example X "3", Y "" and Z "5" stop at the partial check.
QString LoadPositionDialog::problem() const {
  const LoadPosition position = typed();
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
  // Reached only once Z is a valid number. For example, with a safe Z of 5, a Z of 2 is refused.
  if (IsBelowSafeZ(position.z, safeZ_)) {
    return JobProblemMessage(JobProblem::ParkBelowSafeZ, units_) + QLatin1Char(' ') +
           JobProblemAdvice(JobProblem::ParkBelowSafeZ);
  }
  return {};
}

// Reads the fields again, so the callback gets the same trimmed text that problem() judged.
void LoadPositionDialog::take() { chosen_(typed()); }

}  // namespace serial_engraver
