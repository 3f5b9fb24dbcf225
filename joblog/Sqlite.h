// Thin owners of an SQLite connection and a prepared statement, and the mapping
// of SQLite's result codes to the log's problems. Used inside joblog/ only.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "joblog/LogError.h"

namespace serial_engraver::joblog {

struct ConnectionCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

// The log's problem for an SQLite result code; the detail names the file and
// gives SQLite's own message.
[[nodiscard]] LogError ErrorOf(sqlite3* db, int code, const std::string& path);

class Statement {
 public:
  // Prepares sql; check code() before use.
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // SQLITE_OK once prepared, else the failure of preparing it.
  [[nodiscard]] int code() const { return code_; }

  void Bind(int index, std::int64_t value);
  void Bind(int index, std::string_view text);
  void Bind(int index, std::optional<std::int64_t> value);

  // SQLITE_ROW, SQLITE_DONE or a failure.
  [[nodiscard]] int Step();
  // Ready to run again, the bound values kept.
  void Reset();

  [[nodiscard]] std::int64_t Int(int column) const;
  [[nodiscard]] std::string Text(int column) const;
  [[nodiscard]] bool IsNull(int column) const;

 private:
  sqlite3_stmt* statement_ = nullptr;
  int code_ = SQLITE_OK;
};

// Runs SQL without results (several statements allowed); SQLITE_OK or the failure.
[[nodiscard]] int Execute(sqlite3* db, const char* sql);

}  // namespace serial_engraver::joblog
