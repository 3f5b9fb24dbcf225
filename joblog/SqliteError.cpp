/*
 * Maps an SQLite result code to a LogError whose detail is the path followed by SQLite's message.
 */
#include "joblog/SqliteError.h"

namespace serial_engraver::joblog {

LogError ErrorOf(sqlite3* db, int code, const std::string& path) {
  const std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  LogError error{LogProblem::Failed, path + ": " + message};
  // The low byte is the primary code, so extended codes fall into the same cases. Any other code
  // stays Failed.
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      error.problem = LogProblem::Corrupt;
      break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      error.problem = LogProblem::Busy;
      break;
    case SQLITE_FULL:
      error.problem = LogProblem::DiskFull;
      break;
    case SQLITE_READONLY:
      error.problem = LogProblem::ReadOnly;
      break;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      error.problem = LogProblem::CannotOpen;
      break;
    default:
      break;
  }
  return error;
}

}  // namespace serial_engraver::joblog
