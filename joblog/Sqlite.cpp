/*
 * Owns SQLite handles and maps result codes to the log's problems. A Statement keeps the result of
 * preparing in code(), and the caller checks it before binding, stepping and reading columns.
 */
#include "joblog/Sqlite.h"

namespace serial_engraver::joblog {

LogError ErrorOf(sqlite3* db, int code, const std::string& path) {
  // With a connection, its latest message is used; without one, only the generic text for the
  // code.
  const std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  LogError error{LogProblem::Failed, path + ": " + message};
  // Masking to the low byte turns an extended code into its primary code, so each extended busy
  // code maps to Busy. Codes not listed stay Failed.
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

Statement::Statement(sqlite3* db, std::string_view sql) {
  // On failure statement_ may be left null; code_ records why.
  code_ = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr);
}

Statement::~Statement() { sqlite3_finalize(statement_); }

void Statement::Bind(int index, std::int64_t value) {
  sqlite3_bind_int64(statement_, index, value);
}

void Statement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive this call.
  sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                    SQLITE_TRANSIENT);
}

void Statement::Bind(int index, std::optional<std::int64_t> value) {
  if (value) {
    Bind(index, *value);
  } else {
    sqlite3_bind_null(statement_, index);
  }
}

int Statement::Step() { return sqlite3_step(statement_); }

void Statement::Reset() { sqlite3_reset(statement_); }

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(statement_, column); }

std::string Statement::Text(int column) const {
  // The text is fetched before its size, the order SQLite expects. A NULL column gives an empty
  // string.
  const auto* text = sqlite3_column_text(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  return text == nullptr
             ? std::string()
             : std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

bool Statement::IsNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

int Execute(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

}  // namespace serial_engraver::joblog
