// Tab into a group of option buttons and the keyboard lands on the checked one,
// as the operator expects: not on the group's first button.
#pragma once

class QWidget;

namespace serial_engraver {

// Keeps the checked one of `group`'s option buttons its only tab stop, whether it
// was checked by a click, the arrow keys or the program. The others still take
// a click, and the arrow keys still move between them.
void KeepTabStopOnCheckedOption(QWidget* group);

}  // namespace serial_engraver
