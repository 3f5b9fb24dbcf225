/*
 * Implements the one-row list by tying the scroll position to the selection. Rows are sized to the
 * viewport so that exactly one item fills the view, and scrolling is per item, so the vertical
 * scroll bar's value is the row in view. Each change of that value makes that row current.
 * selectionCommand refuses deselecting and toggling, so a selection can move but not become empty.
 * paintEvent adds a dotted frame while the list has focus.
 */
#include "ui/SelectionList.h"

#include <QPainter>
#include <QPen>
#include <QScrollBar>

#include "ui/QtText.h"

namespace serial_engraver {

SelectionList::SelectionList(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Whole items only: the scroll bar's value is the row at the top of the view.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // Every row gets the same size hint from fitRowsToView, so one size serves them all.
  setUniformItemSizes(true);
  // Whatever moves the scroll bar, the row it brings into view becomes current.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &SelectionList::selectItemInView);
}

void SelectionList::setItems(std::span<const std::string_view> items) {
  clear();
  for (const std::string_view text : items) {
    addItem(FromStd(text));
  }
  // New items need the viewport's size as their hint before they are shown.
  fitRowsToView();
}

void SelectionList::selectText(std::string_view text) {
  // With duplicate texts, the first row found is taken.
  const QList<QListWidgetItem*> found = findItems(FromStd(text), Qt::MatchExactly);
  if (!found.isEmpty()) {
    setCurrentItem(found.first());
    // With rows as high as the view, PositionAtTop makes this item fill the view.
    scrollToItem(found.first(), QAbstractItemView::PositionAtTop);
  }
}

QString SelectionList::selectedText() const {
  const QList<QListWidgetItem*> selected = selectedItems();
  // Single selection means at most one item is ever in the list.
  return selected.isEmpty() ? QString() : selected.first()->text();
}

void SelectionList::fitRowsToView() {
  const QSize row = viewport()->size();
  for (int i = 0; i < count(); ++i) {
    // The hint is the viewport's whole size, so each row is exactly one view high.
    item(i)->setSizeHint(row);
  }
  if (QListWidgetItem* current = currentItem()) {
    // After a resize the current item is scrolled back to the top so that it remains the one in
    // view.
    scrollToItem(current, QAbstractItemView::PositionAtTop);
  }
}

void SelectionList::selectItemInView(int top) {
  QListWidgetItem* shown = item(top);
  // With no current item yet, scrolling alone does not make a first selection.
  if (shown != nullptr && shown != currentItem() && currentItem() != nullptr) {
    setCurrentItem(shown);
  }
}

void SelectionList::resizeEvent(QResizeEvent* event) {
  QListWidget::resizeEvent(event);
  fitRowsToView();
}

void SelectionList::paintEvent(QPaintEvent* event) {
  QListWidget::paintEvent(event);
  if (!hasFocus()) {
    return;
  }
  // Over the highlighted item that fills the view, in the colour of its text: the
  // style's own focus frame is drawn in the highlight's colour and cannot be seen.
  QPainter painter(viewport());
  QPen pen(palette().color(QPalette::HighlightedText));
  pen.setStyle(Qt::DotLine);
  pen.setCosmetic(true);
  painter.setPen(pen);
  // The rectangle is inset so that the whole dotted line falls inside the viewport.
  painter.drawRect(viewport()->rect().adjusted(1, 1, -2, -2));
}

void SelectionList::focusInEvent(QFocusEvent* event) {
  QListWidget::focusInEvent(event);
  // The focus mark depends on hasFocus, so the viewport is repainted when focus arrives and when
  // it leaves.
  viewport()->update();
}

void SelectionList::focusOutEvent(QFocusEvent* event) {
  QListWidget::focusOutEvent(event);
  viewport()->update();
}

QItemSelectionModel::SelectionFlags SelectionList::selectionCommand(const QModelIndex& index,
                                                                    const QEvent* event) const {
  const QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
  // A click on empty space (an invalid index) or a modifier click that would deselect or toggle
  // changes nothing, so the selection never empties.
  if (!index.isValid() ||
      flags.testAnyFlags(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)) {
    return QItemSelectionModel::NoUpdate;
  }
  return flags;
}

}  // namespace serial_engraver
