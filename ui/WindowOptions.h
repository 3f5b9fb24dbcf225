// The window's table of options: every option the operator sets for the next jobs
// (controller, unit, retract, Z direction, arcs, fixed digits, serial format,
// spindle, load position, job log location, output file ...) is one row, and the
// window makes its File menu items, the lines that show the options and the lock
// during START from the rows. A new option is one more row.
#pragma once

#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QMenu;
class QObject;
class QWidget;

namespace serial_engraver {

// When an option can be changed.
enum class LockRule {
  // Fixed from START until the reset: the written file was made with it, the
  // preview draws it and the next START would take it.
  UntilReset,
  // Never locked: an option that changes nothing START wrote.
  Never,
};

struct WindowOption {
  // The option's name in the tests' messages: "Spindle".
  const char* name = "";
  // The widgets, actions and menus that set it, by object name; the File menu
  // item below is one of them without being named here. Locked by `lock`.
  std::vector<const char*> controls;
  LockRule lock = LockRule::UntilReset;
  // Its File menu item, which opens its dialog with the value the job holds;
  // no caption for an option set in the form or in a menu of its own.
  QString menuCaption;
  const char* menuItem = nullptr;
  std::function<void()> choose;
  // The label (by object name) that shows it in the window, and its text; an
  // empty text hides the label. Rows that name one label share it, their texts
  // side by side in the table's order. A text too long for the label is cut in
  // the middle; with `wholeTextInToolTip` its tool tip holds all of it.
  const char* strip = nullptr;
  std::function<QString()> stripText;
  bool wholeTextInToolTip = false;
  // Reads its stored setting into the window, as the window opens.
  std::function<void()> load;

  // An option set in its own dialog, opened from a File menu item.
  static WindowOption Dialog(const char* name, QString caption, const char* item,
                             std::function<void()> choose);
  // An option set by controls of the form or by a menu of its own.
  static WindowOption Controls(const char* name, std::vector<const char*> controls);
  WindowOption& shownIn(const char* label, std::function<QString()> text,
                        bool wholeTextInToolTip = false);
  WindowOption& loadedBy(std::function<void()> reader);
};

class WindowOptions {
 public:
  // The rows' controls and labels are found among `window`'s children.
  explicit WindowOptions(QWidget* window) : window_(window) {}

  void add(WindowOption row) { rows_.push_back(std::move(row)); }
  [[nodiscard]] const std::vector<WindowOption>& rows() const { return rows_; }

  // One item in `menu` for each row with a dialog, in the table's order.
  void addMenuItems(QMenu* menu) const;
  // Every stored setting, in the table's order (an option read after the one it
  // depends on comes later in the table).
  void load() const;
  // Every row's label with its text as the job holds it now.
  void showStrip() const;
  // Locks (or unlocks) the controls of every row locked until the reset.
  void lock(bool locked) const;
  // Every object a row names: its controls and its menu item, those that exist now.
  [[nodiscard]] std::vector<QObject*> controlsOf(const WindowOption& row) const;

 private:
  QWidget* window_;
  std::vector<WindowOption> rows_;
};

}  // namespace serial_engraver
