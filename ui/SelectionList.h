// The window's one-row lists (depth, safe Z, feed rate): one item in view, and a
// selection the operator can change but never clear.
#pragma once

#include <QListWidget>

namespace serial_engraver {

// A one-row list whose selection the operator can change but never clear. Every
// row is exactly as high as the list's view, so that at any display scaling the
// view shows one whole item and no sliver of the next.
class SelectionList : public QListWidget {
 public:
  using QListWidget::QListWidget;

  // Sizes every row to the view; the list does it itself on every resize.
  void fitRowsToView();

 protected:
  void resizeEvent(QResizeEvent* event) override;

  [[nodiscard]] QItemSelectionModel::SelectionFlags selectionCommand(
      const QModelIndex& index, const QEvent* event) const override;
};

}  // namespace serial_engraver
