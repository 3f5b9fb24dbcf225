// Makes a new, empty job log where the operator asked for one (--create-log, or
// Yes to the window's question): a log named on purpose is never made by a job,
// an export or a void, so that a mistyped path or the wrong database is refused
// instead of quietly starting a guard that knows no serial engraved before.
#pragma once

#include <filesystem>
#include <optional>
#include <variant>

#include "joblog/LogError.h"

namespace serial_engraver::job {

enum class LogMade {
  Made,         // there was none: a new, empty log is there now
  AlreadyThere  // a job log was there already: it was left as it is
};

using CreateLogOutcome = std::variant<joblog::LogError, LogMade>;

// A missing file is made with its folders; a server database without the
// registry's tables gets them. A file or a database that holds something else
// is never adopted or overwritten (LogProblem::NotAJobLog, Corrupt, ...).
[[nodiscard]] CreateLogOutcome CreateLog(const std::optional<std::filesystem::path>& log);

// True when log is not there yet: no file, or a server database without the
// registry's tables. A log that cannot be looked at (a server that cannot be
// reached) gives its error.
[[nodiscard]] std::variant<joblog::LogError, bool> LogIsMissing(const std::filesystem::path& log);

}  // namespace serial_engraver::job
