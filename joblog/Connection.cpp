/*
 * Runs SQL without result rows through sqlite3_exec; any code but SQLITE_OK becomes a LogError
 * naming path.
 */
#include "joblog/Connection.h"

#include "joblog/SqliteError.h"

namespace serial_engraver::joblog {

std::optional<LogError> Execute(sqlite3* db, const char* sql, const std::string& path) {
  if (const int done = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); done != SQLITE_OK) {
    return ErrorOf(db, done, path);
  }
  return std::nullopt;
}

}  // namespace serial_engraver::joblog
