/*
 * Gives the checked radio button among a group's direct children strong focus and the others click
 * focus, and applies this again whenever any of them toggles.
 */
#include "ui/CheckedOptionTabStop.h"

#include <QList>
#include <QRadioButton>
#include <QWidget>

namespace serial_engraver {

void KeepTabStopOnCheckedOption(QWidget* group) {
  const QList<QRadioButton*> options =
      group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
  const auto follow = [options] {
    for (QRadioButton* option : options) {
      option->setFocusPolicy(option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    }
  };
  for (QRadioButton* option : options) {
    QObject::connect(option, &QRadioButton::toggled, group, follow);
  }
  // Applies the rule once now, for the button that was checked before this call.
  follow();
}

}  // namespace serial_engraver
