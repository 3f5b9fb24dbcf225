// Who changed the guard's data. Triggers on the job table, and from version
// kRunChangesCountedVersion on the runs of texts too, count every row inserted,
// updated or deleted, whoever does it; this program counts the changes it makes
// itself in the same transactions. When the two counts differ, or a trigger is
// missing or not the one this program made, another program (a database tool)
// has written to the log, and the whole log is checked before the next job.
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

// The step that counts the changes of the runs of texts too, into the same table.
inline constexpr const char* kCountRunChanges =
    "CREATE TRIGGER runs_inserted AFTER INSERT ON serial_runs BEGIN"
    " UPDATE job_changes SET by_anyone = by_anyone + 1; END;"
    "CREATE TRIGGER runs_updated AFTER UPDATE ON serial_runs BEGIN"
    " UPDATE job_changes SET by_anyone = by_anyone + 1; END;"
    "CREATE TRIGGER runs_deleted AFTER DELETE ON serial_runs BEGIN"
    " UPDATE job_changes SET by_anyone = by_anyone + 1; END;";

// The first version whose runs' changes are counted.
inline constexpr int kRunChangesCountedVersion = 8;

// What the counts said when they were read.
struct JobChanges {
  bool intact = true;          // the table, its row and the three triggers are as made
  std::int64_t by_others = 0;  // changes no run of this program counted
  [[nodiscard]] bool ByAnotherProgram() const { return !intact || by_others != 0; }
};

// Reads the counts and checks the triggers a log of `version` has, in the
// caller's transaction. A count that cannot be read is not intact: the log was
// changed by another program.
[[nodiscard]] JobChanges ReadJobChanges(sqlite3* db, int version, const std::string& path);

// Counts `rows` changes of the guard's rows made by this program (a job and its
// runs); inside the transaction that makes them, so that both counts move together.
[[nodiscard]] std::optional<LogError> CountOwnChanges(sqlite3* db, std::int64_t rows,
                                                      const std::string& path);

// After a full check found the log sound: the changes `seen` before it are
// taken as this program's, and counting that is not intact is made again (as
// this version makes it). Inside the caller's write transaction. Changes made
// since `seen` still show.
[[nodiscard]] std::optional<LogError> AgreeJobChanges(sqlite3* db, const JobChanges& seen,
                                                      const std::string& path);

}  // namespace serial_engraver::joblog
