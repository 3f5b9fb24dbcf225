// The guard's connection (GuardConnection) on one SQLite database: a job log
// file. It runs statements only; the file log keeps its transactions.
#pragma once

#include <sqlite3.h>

#include <string>

#include "joblog/GuardConnection.h"

namespace serial_engraver::joblog {

class SqliteLink final : public GuardConnection {
 public:
  // db stays the caller's; name names the log in messages.
  SqliteLink(sqlite3* db, std::string name) : db_(db), name_(std::move(name)) {}

  [[nodiscard]] const SqlDialect& Dialect() const override { return kFileDialect; }
  [[nodiscard]] const std::string& Name() const override { return name_; }
  [[nodiscard]] std::optional<LogError> ForEachRow(
      const std::string& sql, const std::vector<SqlValue>& values,
      const std::function<void(const GuardRow&)>& each) override;
  [[nodiscard]] LogResult<std::int64_t> Change(const std::string& sql,
                                               const std::vector<SqlValue>& values) override;

 private:
  sqlite3* db_;
  std::string name_;
};

}  // namespace serial_engraver::joblog
