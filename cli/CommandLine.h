// The headless front end: reads the command line, applies the window's rules and
// limits, checks the job's serials against the job log, writes the program and
// records it in the log. Exit status 0 written, 1 the write failed, 2 refused
// (usage, invalid input, job out of range, serials engraved before) with nothing
// written, 3 written but the job log could not be updated.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace serial_engraver {

enum class ExitStatus : int { Written = 0, WriteFailed = 1, Refused = 2, LogNotUpdated = 3 };

// Runs one command line (without the program name). The program goes to the
// --output file, or to out for "--output -"; the picture of the first plate to the
// --preview file, or to out for "--preview -"; messages go to err.
[[nodiscard]] ExitStatus RunCommandLine(std::span<const std::string_view> args, std::ostream& out,
                                        std::ostream& err);

}  // namespace serial_engraver
