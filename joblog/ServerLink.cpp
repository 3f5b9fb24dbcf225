/*
 * Connects the guard's statements to a PostgreSQL server through ServerConnection. Parameters are
 * turned into text, each result row is shown to the guard as a GuardRow, and each failure keeps
 * the server's SQLSTATE and puts the server's name before its message.
 */
#include "joblog/ServerLink.h"

#include "joblog/Utf8Text.h"

namespace serial_engraver::joblog {
namespace {

// Refers to a row of a result it does not own, so it must not outlive the callback it is given to.
class ServerRow final : public GuardRow {
 public:
  ServerRow(const ServerRows& rows, int row) : rows_(rows), row_(row) {}
  [[nodiscard]] std::string Text(int column) const override { return rows_.Text(row_, column); }
  [[nodiscard]] std::int64_t Int(int column) const override { return rows_.Int(row_, column); }
  [[nodiscard]] bool IsNull(int column) const override { return rows_.IsNull(row_, column); }

 private:
  const ServerRows& rows_;
  int row_;
};

// The values in the text form the server reads them in; NULL as nothing.
std::vector<std::optional<std::string>> AsTexts(const std::vector<SqlValue>& values) {
  std::vector<std::optional<std::string>> texts;
  for (const SqlValue& value : values) {
    switch (value.kind) {
      case SqlValue::Kind::Null:
        texts.emplace_back(std::nullopt);
        break;
      case SqlValue::Kind::Number:
        // A number goes as decimal text, for example -42 as "-42".
        texts.emplace_back(std::to_string(value.number));
        break;
      case SqlValue::Kind::Text:
        // The server refuses text that is not UTF-8.
        texts.emplace_back(ValidUtf8(value.text));
        break;
    }
  }
  return texts;
}

}  // namespace

LogError NamedFor(LogError error, const std::string& server) {
  // For example, "user@host:5432/db: " comes before the server's own message.
  error.detail = server + ": " + error.detail;
  return error;
}

LogError ServerLink::Failure(const ServerFailure& failure) {
  failed_state_ = failure.sqlstate;
  return NamedFor(failure.error, server_->server());
}

std::optional<LogError> ServerLink::ForEachRow(const std::string& sql,
                                               const std::vector<SqlValue>& values,
                                               const std::function<void(const GuardRow&)>& each) {
  // Cleared first, so FailedState is "" after a statement that succeeds.
  failed_state_.clear();
  // Statements without parameters are streamed, and each callback sees its single row at index 0.
  // Statements with parameters hold the whole result in memory.
  if (values.empty()) {
    // One row in memory at a time.
    if (auto failed = server_->ForEachRow(
            sql, [&each](const ServerRows& rows) { each(ServerRow(rows, 0)); })) {
      return Failure(*failed);
    }
    return std::nullopt;
  }
  auto result = server_->Run(sql, AsTexts(values));
  if (auto* failure = std::get_if<ServerFailure>(&result)) {
    return Failure(*failure);
  }
  const auto& rows = std::get<ServerRows>(result);
  for (int row = 0; row < rows.Count(); ++row) {
    each(ServerRow(rows, row));
  }
  return std::nullopt;
}

LogResult<std::int64_t> ServerLink::Change(const std::string& sql,
                                           const std::vector<SqlValue>& values) {
  failed_state_.clear();
  auto result = server_->Run(sql, AsTexts(values));
  if (auto* failure = std::get_if<ServerFailure>(&result)) {
    return Failure(*failure);
  }
  // The number of rows the statement changed.
  return std::get<ServerRows>(result).Changed();
}

}  // namespace serial_engraver::joblog
