#include "ui/SelectionList.h"

namespace serial_engraver {

QItemSelectionModel::SelectionFlags SelectionList::selectionCommand(const QModelIndex& index,
                                                                    const QEvent* event) const {
  const QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
  if (!index.isValid() || flags.testAnyFlags(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)) {
    return QItemSelectionModel::NoUpdate;
  }
  return flags;
}

}  // namespace serial_engraver
