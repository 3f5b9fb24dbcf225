// Who changed the jobs. Triggers on the job table count every row inserted,
// updated or deleted, whoever does it; this program counts the changes it makes
// itself in the same transactions. When the two counts differ, or a trigger is
// missing or not the one this program made, another program (a database tool)
// has written to the log, and the next open checks the whole log.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>

#include "joblog/LogError.h"

namespace serial_engraver::joblog {

// The table and triggers that count the changes: the schema step that adds them,
// and the SQL that makes them again when another program dropped or altered them.
inline constexpr const char* kCountJobChanges =
    "CREATE TABLE job_changes (id INTEGER PRIMARY KEY CHECK (id = 1),"
    " by_anyone INTEGER NOT NULL, by_this_program INTEGER NOT NULL);"
    "INSERT INTO job_changes VALUES (1, 0, 0);"
    "CREATE TRIGGER jobs_inserted AFTER INSERT ON jobs BEGIN"
    " UPDATE job_changes SET by_anyone = by_anyone + 1; END;"
    "CREATE TRIGGER jobs_updated AFTER UPDATE ON jobs BEGIN"
    " UPDATE job_changes SET by_anyone = by_anyone + 1; END;"
    "CREATE TRIGGER jobs_deleted AFTER DELETE ON jobs BEGIN"
    " UPDATE job_changes SET by_anyone = by_anyone + 1; END;";

// What the counts said when they were read.
struct JobChanges {
  bool intact = true;          // the table, its row and the three triggers are as made
  std::int64_t by_others = 0;  // changes no run of this program counted
  [[nodiscard]] bool ByAnotherProgram() const { return !intact || by_others != 0; }
};

// Reads the counts and checks the triggers, in the caller's transaction. A
// count that cannot be read is not intact: the log was changed by another program.
[[nodiscard]] JobChanges ReadJobChanges(sqlite3* db, const std::string& path);

// Counts one change of a job's row made by this program; inside the transaction
// that makes it, so that both counts move together.
[[nodiscard]] std::optional<LogError> CountOwnChange(sqlite3* db, const std::string& path);

// After a full check found the log sound: the changes `seen` before it are
// taken as this program's, and counting that is not intact is made again. Inside
// the caller's write transaction. Changes made since `seen` still show.
[[nodiscard]] std::optional<LogError> AgreeJobChanges(sqlite3* db, const JobChanges& seen,
                                                      const std::string& path);

}  // namespace serial_engraver::joblog
