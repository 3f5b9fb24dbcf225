// The owner of an SQLite connection, and SQL run on it without results
// (transactions, pragmas, the schema's steps). Used inside joblog/ only.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>

#include "joblog/LogError.h"

namespace serial_engraver::joblog {

struct ConnectionCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

// Runs SQL that gives no rows (several statements allowed); nothing when it ran,
// else the problem, naming path.
[[nodiscard]] std::optional<LogError> Execute(sqlite3* db, const char* sql,
                                              const std::string& path);

}  // namespace serial_engraver::joblog
