/*
 * Builds and applies the window's table of option rows. The factory functions fill a row, and the
 * chained setters add its label and its loader. WindowOptions walks the rows in the order they
 * were added to add File menu actions, run loaders, fill shared labels and enable or disable
 * controls. Controls, menu items and labels are kept as object names and looked up among the
 * window's children on every call, so no widget pointer is kept between calls.
 */
#include "ui/WindowOptions.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QWidget>

#include <QStringList>
#include <algorithm>
#include <iterator>
#include <utility>

namespace serial_engraver {

// A row with a menu item gets its action from addMenuItems, and controlsOf locks that action with
// the row's other controls.
WindowOption WindowOption::Dialog(const char* name, QString caption, const char* item,
                                  std::function<void()> choose) {
  WindowOption row;
  row.name = name;
  row.menuCaption = std::move(caption);
  row.menuItem = item;
  row.choose = std::move(choose);
  return row;
}

WindowOption WindowOption::Controls(const char* name, std::vector<const char*> controls) {
  WindowOption row;
  row.name = name;
  row.controls = std::move(controls);
  return row;
}

WindowOption& WindowOption::shownIn(const char* label, std::function<QString()> text,
                                    bool wholeText) {
  strip = label;
  stripText = std::move(text);
  wholeTextInToolTip = wholeText;
  return *this;
}

WindowOption& WindowOption::loadedBy(std::function<void()> reader) {
  load = std::move(reader);
  return *this;
}

void WindowOptions::addMenuItems(QMenu* menu) const {
  for (const WindowOption& row : rows_) {
    if (row.menuItem == nullptr) {
      continue;
    }
    QAction* item = menu->addAction(row.menuCaption);
    item->setObjectName(QLatin1String(row.menuItem));
    // The lambda keeps its own copy of choose, so the action does not refer into rows_, which add
    // may reallocate.
    QObject::connect(item, &QAction::triggered, menu, [choose = row.choose] { choose(); });
  }
}

void WindowOptions::load() const {
  for (const WindowOption& row : rows_) {
    if (row.load) {
      row.load();
    }
  }
}

void WindowOptions::showStrip() const {
  // Rows may share a label: their texts stand on it side by side, in the table's order.
  std::vector<std::pair<const char*, QStringList>> labels;
  // Runs parallel to labels by index: a label's tool tip gets the whole text if any of its rows
  // asks for it.
  std::vector<bool> wholeText;
  for (const WindowOption& row : rows_) {
    if (row.strip == nullptr) {
      continue;
    }
    auto found = std::find_if(labels.begin(), labels.end(), [&row](const auto& label) {
      return qstrcmp(label.first, row.strip) == 0;
    });
    if (found == labels.end()) {
      labels.emplace_back(row.strip, QStringList());
      wholeText.push_back(false);
      found = std::prev(labels.end());
    }
    const auto index = static_cast<std::size_t>(found - labels.begin());
    wholeText[index] = wholeText[index] || row.wholeTextInToolTip;
    // Empty texts are dropped so they add no separator, and a label whose rows all give empty text
    // is hidden.
    if (const QString text = row.stripText(); !text.isEmpty()) {
      found->second << text;
    }
  }
  for (std::size_t i = 0; i < labels.size(); ++i) {
    auto* label = window_->findChild<QLabel*>(QLatin1String(labels[i].first));
    const QString text = labels[i].second.join(QStringLiteral("   "));
    label->setVisible(!text.isEmpty());
    // For example, rows giving "A" and "B" on one label show "A   B", cut in the middle to fit the
    // label's current width.
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideMiddle, label->width()));
    if (wholeText[i]) {
      label->setToolTip(labels[i].second.join(QLatin1Char('\n')));
    }
  }
}

void WindowOptions::lock(bool locked) const {
  for (const WindowOption& row : rows_) {
    if (row.lock != LockRule::UntilReset) {
      continue;
    }
    for (QObject* control : controlsOf(row)) {
      if (auto* widget = qobject_cast<QWidget*>(control)) {
        widget->setEnabled(!locked);
      } else if (auto* action = qobject_cast<QAction*>(control)) {
        action->setEnabled(!locked);
      }
    }
  }
}

std::vector<QObject*> WindowOptions::controlsOf(const WindowOption& row) const {
  std::vector<QObject*> found;
  std::vector<const char*> names = row.controls;
  if (row.menuItem != nullptr) {
    names.push_back(row.menuItem);
  }
  for (const char* name : names) {
    // A name with no matching child at this call is skipped, so callers never get null entries.
    if (QObject* control = window_->findChild<QObject*>(QLatin1String(name))) {
      found.push_back(control);
    }
  }
  return found;
}

}  // namespace serial_engraver
