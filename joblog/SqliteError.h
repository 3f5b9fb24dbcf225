// SQLite's result codes as the log's problems. Used inside joblog/ only.
#pragma once

#include <sqlite3.h>

#include <string>

#include "joblog/LogError.h"

namespace serial_engraver::joblog {

// The log's problem for an SQLite result code; the detail names the file and
// gives SQLite's own message (the connection's latest, so call it right after
// the call that failed).
[[nodiscard]] LogError ErrorOf(sqlite3* db, int code, const std::string& path);

}  // namespace serial_engraver::joblog
