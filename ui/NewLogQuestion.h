// File > Job Log Location... chose a place that holds no job log yet (no file, or
// a server database without the registry's tables): the window asks before it
// makes one there, because a new log knows none of the numbers engraved before,
// and a mistyped path or the wrong database would otherwise start an empty guard.
#pragma once

#include <QString>
#include <filesystem>
#include <functional>

class QMessageBox;
class QWidget;

namespace serial_engraver {

// Asks "Make a new, empty job log here?" in a box that does not block. Yes makes
// the log (job/CreateLog) and then calls `made`; a log that could not be made is
// shown as a problem. No, or closing the box, changes nothing.
QMessageBox* AskToMakeLog(QWidget* parent, const QString& title, const std::filesystem::path& log,
                          std::function<void()> made);

}  // namespace serial_engraver
