// File > Fixed Number of Digits...: the operator picks Off or a width of 2 to 15
// digits for the numbers of the next jobs.
#pragma once

#include <functional>

class QInputDialog;
class QWidget;

namespace serial_engraver {

// Opens the dialog over `parent`, modal to it but without a loop of its own (the
// window's timers go on), with `digits` (0 for off) chosen. `chosen` gets the
// operator's choice, 0 or 2 to 15, when OK is pressed; the dialog is discarded
// when it closes.
QInputDialog* OpenFixedDigitsDialog(QWidget* parent, int digits,
                                    const std::function<void(int)>& chosen);

}  // namespace serial_engraver
