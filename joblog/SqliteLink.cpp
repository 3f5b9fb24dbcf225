/*
 * Runs statements for the guard on one SQLite connection. Each call prepares its SQL and binds the
 * values in order. It then either hands each result row to the caller or returns how many rows
 * changed; any failure comes back as the log's problem.
 */
#include "joblog/SqliteLink.h"

#include <string_view>

#include "joblog/Statement.h"

namespace serial_engraver::joblog {
namespace {

// Shows the statement's current row as a GuardRow. It holds only a reference, so it is good only
// during the call to each and must not be kept.
class SqliteRow final : public GuardRow {
 public:
  explicit SqliteRow(const Statement& row) : row_(row) {}
  [[nodiscard]] std::string Text(int column) const override { return row_.Text(column); }
  [[nodiscard]] std::int64_t Int(int column) const override { return row_.Int(column); }
  [[nodiscard]] bool IsNull(int column) const override { return row_.IsNull(column); }

 private:
  const Statement& row_;
};

// SqlValue i goes to parameter i + 1, since SQLite counts parameters from 1; a Null binds through
// the empty optional, which binds SQL NULL.
void BindAll(Statement& statement, const std::vector<SqlValue>& values) {
  int index = 0;
  for (const SqlValue& value : values) {
    ++index;
    switch (value.kind) {
      case SqlValue::Kind::Null:
        statement.Bind(index, std::optional<std::int64_t>());
        break;
      case SqlValue::Kind::Number:
        statement.Bind(index, value.number);
        break;
      case SqlValue::Kind::Text:
        statement.Bind(index, std::string_view(value.text));
        break;
    }
  }
}

}  // namespace

std::optional<LogError> SqliteLink::ForEachRow(const std::string& sql,
                                               const std::vector<SqlValue>& values,
                                               const std::function<void(const GuardRow&)>& each) {
  auto query = Statement::Prepare(db_, sql, name_);
  if (!query) {
    return query.error();
  }
  BindAll(query.value(), values);
  return query->ForEachRow([&each](const Statement& row) { each(SqliteRow(row)); });
}

LogResult<std::int64_t> SqliteLink::Change(const std::string& sql,
                                           const std::vector<SqlValue>& values) {
  auto statement = Statement::Prepare(db_, sql, name_);
  if (!statement) {
    return statement.error();
  }
  BindAll(statement.value(), values);
  if (auto failed = statement->Run()) {
    return *failed;
  }
  // sqlite3_changes counts the rows changed by the latest INSERT, UPDATE or DELETE on db_, which
  // is the statement just run.
  return static_cast<std::int64_t>(sqlite3_changes(db_));
}

}  // namespace serial_engraver::joblog
