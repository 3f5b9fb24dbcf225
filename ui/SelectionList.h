// The window's one-row lists (depth, safe Z, feed rate): one item in view, and a
// selection the operator can change but never clear.
#pragma once

#include <QListWidget>

namespace serial_engraver {

// A one-row list whose selection the operator can change but never clear.
class SelectionList : public QListWidget {
 public:
  using QListWidget::QListWidget;

 protected:
  [[nodiscard]] QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                                     const QEvent* event) const override;
};

}  // namespace serial_engraver
