// What the registry's guard needs of a log's connection, whatever holds the
// log: run one statement with its values passed apart from the text, and read
// the rows it gives. A file log gives it on SQLite, a server registry on libpq;
// each keeps its transactions, durability, locking and migration to itself.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "joblog/GuardQueries.h"
#include "joblog/LogError.h"

namespace serial_engraver::joblog {

// One parameter of a statement: NULL, a number or a text.
struct SqlValue {
  enum class Kind { Null, Number, Text };
  SqlValue() = default;
  SqlValue(std::int64_t value) : kind(Kind::Number), number(value) {}  // NOLINT: implicit by design
  SqlValue(std::string value) : kind(Kind::Text), text(std::move(value)) {}  // NOLINT
  // A number, or NULL for nothing.
  [[nodiscard]] static SqlValue NumberOrNull(std::optional<std::int64_t> value) {
    return value ? SqlValue(*value) : SqlValue();
  }
  // A text, or NULL for nothing.
  [[nodiscard]] static SqlValue TextOrNull(const std::optional<std::string>& value) {
    return value ? SqlValue(*value) : SqlValue();
  }

  Kind kind = Kind::Null;
  std::int64_t number = 0;
  std::string text;
};

// The current row of a query; columns from 0.
class GuardRow {
 public:
  virtual ~GuardRow() = default;
  [[nodiscard]] virtual std::string Text(int column) const = 0;
  [[nodiscard]] virtual std::int64_t Int(int column) const = 0;
  [[nodiscard]] virtual bool IsNull(int column) const = 0;
};

class GuardConnection {
 public:
  virtual ~GuardConnection() = default;
  // How this log writes its SQL.
  [[nodiscard]] virtual const SqlDialect& Dialect() const = 0;
  // The log as messages name it (a path, or the server without its password).
  [[nodiscard]] virtual const std::string& Name() const = 0;
  // Runs sql with values as its parameters 1, 2, ... and calls each for every
  // row it gives, in order; a failure names the log.
  [[nodiscard]] virtual std::optional<LogError> ForEachRow(
      const std::string& sql, const std::vector<SqlValue>& values,
      const std::function<void(const GuardRow&)>& each) = 0;
  // Runs a statement that changes rows; gives how many it changed.
  [[nodiscard]] virtual LogResult<std::int64_t> Change(const std::string& sql,
                                                       const std::vector<SqlValue>& values) = 0;
};

}  // namespace serial_engraver::joblog
