// The window's one-row lists (depth, safe Z, feed rate): one item in view, and a
// selection the operator can change but never clear.
#pragma once

#include <QListWidget>
#include <QString>
#include <span>
#include <string_view>

namespace serial_engraver {

// A one-row list whose selection the operator can change but never clear. Every
// row is exactly as high as the list's view, so that at any display scaling the
// view shows one whole item and no sliver of the next. The item in view is always
// the selected one: scrolling the list (its arrows, the wheel, the bar) selects the
// item it brings into view, as a step of the keyboard's arrows does. While the list
// has the keyboard, a dotted mark inside the view shows it.
class SelectionList : public QListWidget {
  Q_OBJECT

 public:
  explicit SelectionList(QWidget* parent = nullptr);

  // One row per item, in this order.
  void setItems(std::span<const std::string_view> items);
  // Selects the item of this text and shows it; nothing changes when there is none.
  void selectText(std::string_view text);
  // The selected item's text; empty when nothing is selected.
  [[nodiscard]] QString selectedText() const;

  // Sizes every row to the view; the list does it itself on every resize.
  void fitRowsToView();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

  [[nodiscard]] QItemSelectionModel::SelectionFlags selectionCommand(
      const QModelIndex& index, const QEvent* event) const override;

 private:
  // The view scrolled to `top` (a row: the list scrolls one item at a time).
  void selectItemInView(int top);
};

}  // namespace serial_engraver
