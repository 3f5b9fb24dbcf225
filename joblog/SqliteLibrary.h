// SQLite, which keeps a job log in a file, is loaded when a log file is first
// opened, not when the program starts: a job kept out of the log, or a run that
// only prints its version, never loads it. This program's calls to SQLite go
// through stand-ins of the same names that load it on their first use.
#pragma once

#include <optional>
#include <string>

namespace serial_engraver::joblog {

// The file SQLite is loaded from.
inline constexpr const char* kSqliteLibraryFile = "libsqlite3.so.0";

// Loads SQLite if it is not loaded yet. Nothing when it is loaded; otherwise
// why it could not be, naming the file: "the SQLite library libsqlite3.so.0
// could not be loaded (...)".
[[nodiscard]] std::optional<std::string> SqliteLibraryProblem();

}  // namespace serial_engraver::joblog
