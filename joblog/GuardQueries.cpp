/*
 * Builds the guard's SQL text from a SqlDialect, so one set of statements serves both kinds of
 * log. Parameter and Table give placeholders and schema-qualified names, and every statement
 * builder is made from them. The state changes share StateChange, which matches the job id in
 * parameter 1 and requires a state condition, so a job in any other state is left unchanged.
 * InsertColumns builds matching name and value lists while it counts parameters, so columns a back
 * end adds are numbered after the table's inserted ones.
 */
#include "joblog/GuardQueries.h"

namespace serial_engraver::joblog {

// For n = 3, kFileDialect gives "?3" and kServerDialect gives "$3".
std::string Parameter(const SqlDialect& dialect, int n) {
  return dialect.placeholder + std::to_string(n);
}

std::string Table(const SqlDialect& dialect, std::string_view name) {
  return std::string(dialect.schema) + std::string(name);
}

// Columns after the first are preceded by ", ". A setup column in an older registry becomes "'' AS
// name", so it reads as empty text and every column keeps the position RecordFromRow reads it
// from.
std::string JobColumnList(bool setup_recorded) {
  std::string list;
  for (const JobColumn& column : JobColumns()) {
    list += list.empty() ? "" : ", ";
    if (!setup_recorded && RecordsTheSetup(column)) {
      list += "'' AS ";
    }
    list += column.sql_name;
  }
  return list;
}

// The two text bounds test for overlap, compared as strings, only among runs of the same length.
// For example, a held run "A005" to "A010" overlaps a query from "A008" to "A020". The join to
// jobs lets kHoldsSerials leave out the runs of failed or released jobs.
std::string CandidateRunsSql(const SqlDialect& dialect) {
  const auto p = [&dialect](int n) { return Parameter(dialect, n); };
  return "SELECT r.job_id, r.first_text, r.last_text FROM " + Table(dialect, "serial_runs") +
         " AS r JOIN " + Table(dialect, "jobs") + " AS j ON j.id = r.job_id WHERE r.length = " +
         p(1) + " AND r.last_text >= " + p(2) + " AND r.first_text <= " + p(3) + " AND j." +
         std::string(kHoldsSerials);
}

std::string NewestOfFormatSql(const SqlDialect& dialect, std::string_view format_column,
                              std::string_view digits_column, bool holds) {
  // The column names are inserted into the text as given, not bound. holds false drops the state
  // filter, and the highest id counts as the newest job.
  return "SELECT last_value FROM " + Table(dialect, "jobs") +
         " WHERE last_value IS NOT NULL AND " + std::string(format_column) + " = " +
         Parameter(dialect, 1) + " AND " + std::string(digits_column) + " = " +
         Parameter(dialect, 2) + (holds ? " AND " + std::string(kHoldsSerials) : "") +
         " ORDER BY id DESC LIMIT 1";
}

std::string JobsWithRunsSql(const SqlDialect& dialect, std::string_view columns) {
  // LEFT JOIN keeps a job without runs as one row with NULL run columns. A job with several runs
  // gives one row per run, and ordering by id keeps those rows together.
  return "SELECT " + std::string(columns) + ", r.length, r.first_text, r.last_text FROM " +
         Table(dialect, "jobs") + " LEFT JOIN " + Table(dialect, "serial_runs") +
         " AS r ON r.job_id = jobs.id ORDER BY jobs.id";
}

namespace {

// An UPDATE of job parameter 1 that sets `changes`, from one of the states `from`.
std::string StateChange(const SqlDialect& dialect, const std::string& changes,
                        std::string_view from) {
  // The id and the state must both match, so a job in any other state changes no row.
  return "UPDATE " + Table(dialect, "jobs") + " SET " + changes + " WHERE id = " +
         Parameter(dialect, 1) + " AND state " + std::string(from);
}

}  // namespace

std::string ConfirmSql(const SqlDialect& dialect) {
  const auto p = [&dialect](int n) { return Parameter(dialect, n); };
  return StateChange(dialect,
                     "state = 'written', time = " + p(2) + ", output_path = " + p(3) +
                         ", file_size = " + p(4) + ", sha256 = " + p(5),
                     "= 'reserved'");
}

std::string MarkFailedSql(const SqlDialect& dialect) {
  // The target state is parameter 3, so a caller may set a state other than failed. The reason
  // stays parameter 2, as it is in Void and Release.
  return StateChange(dialect,
                     "state = " + Parameter(dialect, 3) + ", reason = " + Parameter(dialect, 2),
                     "= 'reserved'");
}

std::string VoidSql(const SqlDialect& dialect) {
  return StateChange(dialect, "state = 'void', reason = " + Parameter(dialect, 2),
                     "IN ('written', 'reserved')");
}

std::string ReleaseSql(const SqlDialect& dialect) {
  return StateChange(dialect, "state = 'released', reason = " + Parameter(dialect, 2),
                     "IN ('reserved', 'failed')");
}

InsertColumns::InsertColumns(const SqlDialect& dialect) : dialect_(&dialect) {
  // Numbers the inserted columns in the table's order, so parameter n binds the nth value
  // ForEachInsertedValue gives.
  for (const JobColumn& column : JobColumns()) {
    if (column.inserted) {
      Add(column.sql_name);
    }
  }
}

void InsertColumns::Add(std::string_view name) {
  AddExpression(name, Parameter(*dialect_, count_ + 1), 1);
}

void InsertColumns::AddExpression(std::string_view name, std::string_view value, int uses) {
  // count_ grows by uses without reading value, so the expression must use exactly the next
  // parameters. For example, after 20 parameters, an expression of ?21 and ?22 with uses 2 moves
  // count_ to 22.
  count_ += uses;
  names_ += names_.empty() ? "" : ", ";
  names_ += name;
  values_ += values_.empty() ? "" : ", ";
  values_ += value;
}

}  // namespace serial_engraver::joblog
