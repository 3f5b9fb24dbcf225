/*
 * Reads the SQLite counts that show writes by other programs, and keeps them in step.
 * ReadJobChanges subtracts this program's count from by_anyone and checks that the counting
 * triggers are exactly the text this program creates. CountOwnChanges adds this program's rows
 * inside its own transaction. After a full check, AgreeJobChanges either adds the unexplained
 * difference to this program's count or rebuilds the table and triggers when they were not intact.
 */
#include "joblog/JobChanges.h"

#include <string_view>

#include "joblog/Connection.h"
#include "joblog/Statement.h"

namespace serial_engraver::joblog {
namespace {

// One trigger each for insert, update and delete on each counted table.
constexpr int kTriggersPerTable = 3;

// True when every counting trigger of a log of `version` is there as
// kCountJobChanges and kCountRunChanges make them, and no other on those
// tables: SQLite keeps each trigger's text from CREATE to END.
bool TriggersIntact(sqlite3* db, int version, const std::string& path) {
  auto triggers = Statement::Prepare(
      db,
      "SELECT sql FROM sqlite_schema WHERE type = 'trigger' AND tbl_name IN ('jobs', "
      "'serial_runs')",
      path);
  if (!triggers) {
    return false;
  }
  // Logs before kRunChangesCountedVersion have only the job triggers, so the expected text and
  // count depend on version.
  const bool runs_counted = version >= kRunChangesCountedVersion;
  const std::string made =
      std::string(kCountJobChanges) + (runs_counted ? kCountRunChanges : "");
  int found = 0;
  int others = 0;
  if (triggers->ForEachRow([&](const Statement& row) {
        // A stored trigger text, with ";" appended, must appear exactly in the made SQL. An
        // altered body, or a trigger this program does not make, counts as other. Version 8 needs
        // 6 found and none other; version 7 needs 3.
        if (made.find(row.Text(0) + ";") != std::string::npos) {
          ++found;
        } else {
          ++others;
        }
      })) {
    // A failed read counts as not intact.
    return false;
  }
  return others == 0 && found == kTriggersPerTable * (runs_counted ? 2 : 1);
}

}  // namespace

JobChanges ReadJobChanges(sqlite3* db, int version, const std::string& path) {
  JobChanges changes;
  // Starts not intact, so every early return reports the log as changed by another program.
  changes.intact = false;
  auto counts = Statement::Prepare(
      db, "SELECT by_anyone, by_this_program FROM job_changes WHERE id = 1", path);
  if (!counts) {
    return changes;
  }
  bool read = false;
  if (counts->ForEachRow([&](const Statement& row) {
        read = true;
        // For example, by_anyone 12 and by_this_program 10 give 2.
        changes.by_others = row.Int(0) - row.Int(1);
      }) ||
      !read) {
    return changes;
  }
  changes.intact = TriggersIntact(db, version, path);
  return changes;
}

std::optional<LogError> CountOwnChanges(sqlite3* db, std::int64_t rows, const std::string& path) {
  auto count =
      Statement::Prepare(db, "UPDATE job_changes SET by_this_program = by_this_program + ?1", path);
  if (!count) {
    return count.error();
  }
  count->Bind(1, rows);
  return count->Run();
}

std::optional<LogError> AgreeJobChanges(sqlite3* db, const JobChanges& seen,
                                        const std::string& path) {
  if (!seen.intact) {
    // Drops all six triggers and the table, then makes them again with both steps. The new row
    // starts at 0 and 0, so there is no difference.
    const std::string again =
        "DROP TRIGGER IF EXISTS jobs_inserted;"
        "DROP TRIGGER IF EXISTS jobs_updated;"
        "DROP TRIGGER IF EXISTS jobs_deleted;"
        "DROP TRIGGER IF EXISTS runs_inserted;"
        "DROP TRIGGER IF EXISTS runs_updated;"
        "DROP TRIGGER IF EXISTS runs_deleted;"
        "DROP TABLE IF EXISTS job_changes;" +
        std::string(kCountJobChanges) + kCountRunChanges;
    return Execute(db, again.c_str(), path);
  }
  auto agree =
      Statement::Prepare(db, "UPDATE job_changes SET by_this_program = by_this_program + ?1", path);
  if (!agree) {
    return agree.error();
  }
  // With seen.by_others 2, by_this_program goes from 10 to 12, which equals the by_anyone that was
  // seen.
  agree->Bind(1, seen.by_others);
  return agree->Run();
}

}  // namespace serial_engraver::joblog
