#include "ui/WindowOptions.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QWidget>

#include <utility>

namespace serial_engraver {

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
  for (const WindowOption& row : rows_) {
    if (row.strip == nullptr) {
      continue;
    }
    auto* label = window_->findChild<QLabel*>(QLatin1String(row.strip));
    const QString text = row.stripText();
    label->setVisible(!text.isEmpty());
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideMiddle, label->width()));
    if (row.wholeTextInToolTip) {
      label->setToolTip(text);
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
    if (QObject* control = window_->findChild<QObject*>(QLatin1String(name))) {
      found.push_back(control);
    }
  }
  return found;
}

}  // namespace serial_engraver
