// The lines of the main window that name the options the next START writes with:
// "Controller: LinuxCNC", "Fixed Number of Digits: 6", "Spindle: 12000 RPM, dwell
// 1.5 s" ... An empty line is not shown: the option is at its usual value and the
// window says nothing of it.
#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>

#include "generator/JobSettings.h"

namespace serial_engraver {

[[nodiscard]] QString ControllerLine(const JobSettings& job);
// Nothing while the serials come from a list (`listed`): neither shapes them.
[[nodiscard]] QString FixedDigitsLine(const JobSettings& job, bool listed);
// Only when the plates engrave more than their number, or the job has a date
// other than today; while the serials come from a list, the date alone.
[[nodiscard]] QString SerialFormatLine(const JobSettings& job, bool listed);
// Only with a spindle speed; the standard profile's note in the preview's words.
[[nodiscard]] QString SpindleLine(const JobSettings& job);
[[nodiscard]] QString LoadPositionLine(const JobSettings& job);
// Only with a fixture: "Fixture: 3x2 grid, pitch 1.5, -0.75 in, rows"; a list
// names the file it was read from.
[[nodiscard]] QString FixtureLine(const JobSettings& job, const QString& slotFile);
// Only with a code: "Data Matrix: module .020 in, V 90°, right".
[[nodiscard]] QString DataMatrixLine(const JobSettings& job);
// Only with marking rules: "Marking Rules: ATF".
[[nodiscard]] QString MarkingRulesLine(const JobSettings& job);
// Only when the jobs go elsewhere than `usual`.
[[nodiscard]] QString JobLogLine(const std::filesystem::path& log,
                                 const std::filesystem::path& usual);

}  // namespace serial_engraver
