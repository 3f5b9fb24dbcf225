#include "ui/SelectionList.h"

namespace serial_engraver {

void SelectionList::fitRowsToView() {
  const QSize row = viewport()->size();
  for (int i = 0; i < count(); ++i) {
    item(i)->setSizeHint(row);
  }
  if (QListWidgetItem* current = currentItem()) {
    scrollToItem(current, QAbstractItemView::PositionAtTop);
  }
}

void SelectionList::resizeEvent(QResizeEvent* event) {
  QListWidget::resizeEvent(event);
  fitRowsToView();
}

QItemSelectionModel::SelectionFlags SelectionList::selectionCommand(const QModelIndex& index,
                                                                    const QEvent* event) const {
  const QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
  if (!index.isValid() ||
      flags.testAnyFlags(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)) {
    return QItemSelectionModel::NoUpdate;
  }
  return flags;
}

}  // namespace serial_engraver
