// The guard's SQL and its rows, written once for both kinds of log: which jobs
// hold serials, the runs that may share a text, the newest job of a format, the
// state changes, the row reader and the insert's column list. A log on a file
// and one on a server differ only in their SqlDialect; each keeps its own
// connection, transactions, durability, locking and migration.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "joblog/JobColumns.h"
#include "joblog/JobRecord.h"

namespace serial_engraver::joblog {

// How one kind of log writes its SQL.
struct SqlDialect {
  char placeholder;         // '?' for ?1, ?2 ...; '$' for $1, $2 ...
  std::string_view schema;  // put before every table's name
};

inline constexpr SqlDialect kFileDialect{'?', ""};
inline constexpr SqlDialect kServerDialect{'$', "serial_engraver."};

// The parameter numbered n (from 1), as "?n" or "$n".
[[nodiscard]] std::string Parameter(const SqlDialect& dialect, int n);

// A table's name with the dialect's schema before it.
[[nodiscard]] std::string Table(const SqlDialect& dialect, std::string_view name);

// The jobs that hold their serials: any but a failed or a released one.
inline constexpr std::string_view kHoldsSerials = "state NOT IN ('failed', 'released')";

// "id, time, ...": every column of the jobs table, in its order. A registry made
// before jobs recorded their setup (setup_recorded false) reads those columns
// as empty (RecordsTheSetup).
[[nodiscard]] std::string JobColumnList(bool setup_recorded = true);

// The runs of jobs holding serials that may share a text with the run of length
// parameter 1 and texts from parameter 2 to parameter 3, through the runs'
// index: job id, first text, last text.
[[nodiscard]] std::string CandidateRunsSql(const SqlDialect& dialect);

// The last value of the newest job holding serials whose format column is
// parameter 1 and whose digits column is parameter 2. An older log gives the
// expressions its columns read as, and holds = false when it has no states.
[[nodiscard]] std::string NewestOfFormatSql(const SqlDialect& dialect,
                                            std::string_view format_column = "serial_format",
                                            std::string_view digits_column = "digits",
                                            bool holds = true);

// Every job with its runs (length, first text, last text; none for a job
// without runs), by id: for checking each job's runs against its texts.
[[nodiscard]] std::string JobsWithRunsSql(const SqlDialect& dialect, std::string_view columns);

// The state changes, each of job parameter 1 and only from the states it is for.
// Confirm: time, output path, file size, SHA-256 as parameters 2 to 5.
[[nodiscard]] std::string ConfirmSql(const SqlDialect& dialect);
// Failed (or the state given as parameter 3) with the reason parameter 2.
[[nodiscard]] std::string MarkFailedSql(const SqlDialect& dialect);
// Void, with the reason parameter 2: a written or reserved job.
[[nodiscard]] std::string VoidSql(const SqlDialect& dialect);
// Released, with the reason parameter 2: a reserved or failed job.
[[nodiscard]] std::string ReleaseSql(const SqlDialect& dialect);

// The insert's column names and parameters, the inserted columns of the table
// first (parameter 1 onwards, in the table's order); a back end adds its own.
class InsertColumns {
 public:
  explicit InsertColumns(const SqlDialect& dialect);
  // Adds a column given by the next parameter.
  void Add(std::string_view name);
  // Adds a column given by value, an expression of the next `uses` parameters.
  void AddExpression(std::string_view name, std::string_view value, int uses);
  // The number of the last parameter added.
  [[nodiscard]] int Parameters() const { return count_; }
  [[nodiscard]] const std::string& Names() const { return names_; }
  [[nodiscard]] const std::string& Values() const { return values_; }

 private:
  const SqlDialect* dialect_;
  std::string names_;
  std::string values_;
  int count_ = 0;
};

// Calls each(value) for every inserted column of record, in the table's order,
// with a std::string or a std::int64_t.
template <typename Each>
void ForEachInsertedValue(const JobRecord& record, Each each) {
  for (const JobColumn& column : JobColumns()) {
    if (!column.inserted) {
      continue;
    }
    std::visit(
        [&](auto member) {
          const auto& value = record.*member;
          if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
            each(value);
          } else {
            each(static_cast<std::int64_t>(value));
          }
        },
        column.field);
  }
}

// The record in a row of a query for JobColumnList(): text(i) and number(i)
// read the row's column i (from 0).
template <typename TextAt, typename NumberAt>
JobRecord RecordFromRow(TextAt text, NumberAt number) {
  JobRecord record;
  int index = 0;
  for (const JobColumn& column : JobColumns()) {
    std::visit(
        [&](auto member) {
          auto& value = record.*member;
          using Value = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<Value, std::string>) {
            value = text(index);
          } else {
            value = static_cast<Value>(number(index));
          }
        },
        column.field);
    ++index;
  }
  return record;
}

}  // namespace serial_engraver::joblog
