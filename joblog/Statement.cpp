/*
 * Wraps one prepared SQLite statement. Prepare makes it, the Bind calls fill its parameters, and
 * Run, ReadRow or ForEachRow step it through Step, which turns any SQLite failure into a LogError
 * naming path_. A bind failure is held until the next step, which returns it instead of running.
 * Moves hand the handle over and leave null behind; the destructor finalizes it.
 */
#include "joblog/Statement.h"

#include <utility>

#include "joblog/SqliteError.h"

namespace serial_engraver::joblog {

LogResult<Statement> Statement::Prepare(sqlite3* db, std::string_view sql, std::string path) {
  sqlite3_stmt* statement = nullptr;
  const int prepared =
      sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
  if (prepared != SQLITE_OK) {
    sqlite3_finalize(statement);  // null after a failure; harmless either way
    return ErrorOf(db, prepared, path);
  }
  return Statement(db, statement, std::move(path));
}

// The moved-from object keeps a null handle, so its destructor finalizes nothing.
Statement::Statement(Statement&& other) noexcept
    : db_(other.db_),
      statement_(std::exchange(other.statement_, nullptr)),
      path_(std::move(other.path_)),
      bind_failure_(std::move(other.bind_failure_)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    // The handle held before is finalized first, or it would leak.
    sqlite3_finalize(statement_);
    db_ = other.db_;
    statement_ = std::exchange(other.statement_, nullptr);
    path_ = std::move(other.path_);
    bind_failure_ = std::move(other.bind_failure_);
  }
  return *this;
}

Statement::~Statement() { sqlite3_finalize(statement_); }

void Statement::KeepBindFailure(int code) {
  // Only the first failure is kept, so the problem reported is the earliest bind that went wrong.
  if (code != SQLITE_OK && !bind_failure_) {
    bind_failure_ = ErrorOf(db_, code, path_);
  }
}

void Statement::Bind(int index, std::int64_t value) {
  KeepBindFailure(sqlite3_bind_int64(statement_, index, value));
}

void Statement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the view may end before the statement runs.
  KeepBindFailure(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                                    SQLITE_TRANSIENT));
}

void Statement::Bind(int index, std::optional<std::int64_t> value) {
  if (value) {
    Bind(index, *value);
  } else {
    KeepBindFailure(sqlite3_bind_null(statement_, index));
  }
}

int Statement::Step(std::optional<LogError>& failure) {
  if (bind_failure_) {
    // The held failure is handed out once and cleared, and the statement is not stepped, so it
    // never runs with a parameter missing.
    failure = std::exchange(bind_failure_, std::nullopt);
    return SQLITE_ERROR;
  }
  const int step = sqlite3_step(statement_);
  if (step != SQLITE_ROW && step != SQLITE_DONE) {
    failure = ErrorOf(db_, step, path_);
  }
  return step;
}

std::optional<LogError> Statement::Run() {
  std::optional<LogError> failure;
  // A row from a statement meant to give none is a failure, built from the SQLITE_ROW code.
  if (const int step = Step(failure); step == SQLITE_ROW) {
    failure = ErrorOf(db_, step, path_);
  }
  return failure;
}

std::optional<LogError> Statement::ReadRow() {
  std::optional<LogError> failure;
  if (const int step = Step(failure); step == SQLITE_DONE) {
    failure = ErrorOf(db_, step, path_);
  }
  return failure;
}

std::optional<LogError> Statement::ForEachRow(
    const std::function<void(const Statement& row)>& read) {
  std::optional<LogError> failure;
  // Stops on SQLITE_DONE, with failure empty, or on a failure after the rows already passed to
  // read.
  while (Step(failure) == SQLITE_ROW) {
    read(*this);
  }
  return failure;
}

void Statement::Reset() { sqlite3_reset(statement_); }

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(statement_, column); }

std::string Statement::Text(int column) const {
  // The text is read before its size so the size is that of the text form; a NULL column gives a
  // null pointer and so an empty string.
  const auto* text = sqlite3_column_text(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  return text == nullptr
             ? std::string()
             : std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

bool Statement::IsNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

}  // namespace serial_engraver::joblog
