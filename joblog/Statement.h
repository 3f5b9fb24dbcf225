// One prepared SQLite statement, finalized when it goes out of scope. Every
// failure, from preparing to stepping, comes back as the log's problem naming
// the log's file. Used inside joblog/ only.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "joblog/LogError.h"

namespace serial_engraver::joblog {

class Statement {
 public:
  // Prepares sql on db; path names the log in the problem.
  [[nodiscard]] static LogResult<Statement> Prepare(sqlite3* db, std::string_view sql,
                                                    std::string path);

  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  // Binds the parameter at index (from 1). A failure is kept and reported by the
  // next step, so that nothing runs with a value missing.
  void Bind(int index, std::int64_t value);
  void Bind(int index, std::string_view text);
  void Bind(int index, std::optional<std::int64_t> value);  // nothing binds NULL

  // Runs a statement that gives no rows (an INSERT).
  [[nodiscard]] std::optional<LogError> Run();
  // Steps to the one row that the query always gives (a PRAGMA, an aggregate),
  // to be read with the column readers; no row at all is a failure.
  [[nodiscard]] std::optional<LogError> ReadRow();
  // Calls read for every row the query gives, in order.
  [[nodiscard]] std::optional<LogError> ForEachRow(
      const std::function<void(const Statement& row)>& read);
  // Ready to run again, the bound values kept.
  void Reset();

  // The current row's columns (from 0).
  [[nodiscard]] std::int64_t Int(int column) const;
  [[nodiscard]] std::string Text(int column) const;
  [[nodiscard]] bool IsNull(int column) const;

 private:
  Statement(sqlite3* db, sqlite3_stmt* statement, std::string path)
      : db_(db), statement_(statement), path_(std::move(path)) {}
  // One step: SQLITE_ROW, SQLITE_DONE, or the failure in failure.
  [[nodiscard]] int Step(std::optional<LogError>& failure);
  void KeepBindFailure(int code);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
  std::string path_;
  std::optional<LogError> bind_failure_;  // the first, until the next step
};

}  // namespace serial_engraver::joblog
