#include "joblog/Schema.h"

#include <array>

#include "joblog/Connection.h"
#include "joblog/JobChanges.h"
#include "joblog/Statement.h"

namespace serial_engraver::joblog {
namespace {

// kMigrations[n] takes the tables from version n to n + 1. Steps are only ever
// added at the end: a released step never changes.
constexpr std::array<const char*, kSchemaVersion> kMigrations{
    // 0 -> 1: the jobs. first_value and last_value hold the range as integers
    // (NULL for a job without plates) so that ranges compare as numbers.
    "CREATE TABLE jobs ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time TEXT NOT NULL,"
    " first_serial TEXT NOT NULL,"
    " last_serial TEXT NOT NULL,"
    " first_value INTEGER,"
    " last_value INTEGER,"
    " plate_count INTEGER NOT NULL,"
    " text_height TEXT NOT NULL,"
    " depth TEXT NOT NULL,"
    " safe_z TEXT NOT NULL,"
    " feed_rate TEXT NOT NULL,"
    " orientation INTEGER NOT NULL,"
    " z_direction TEXT NOT NULL,"
    " arc_codes TEXT NOT NULL,"
    " controller TEXT NOT NULL,"
    " output_path TEXT NOT NULL,"
    " file_size INTEGER NOT NULL,"
    " sha256 TEXT NOT NULL,"
    " program_version TEXT NOT NULL,"
    " user_name TEXT NOT NULL,"
    " host_name TEXT NOT NULL);"
    "CREATE INDEX jobs_by_range ON jobs(first_value, last_value);",
    // 1 -> 2: each job's state, and why it is in it. A job is reserved (its serials
    // taken) before its program is written, then written, or failed when the write
    // failed; a void job keeps its serials. The jobs logged before were written.
    "ALTER TABLE jobs ADD COLUMN state TEXT NOT NULL DEFAULT 'written';"
    "ALTER TABLE jobs ADD COLUMN reason TEXT NOT NULL DEFAULT '';",
    // 2 -> 3: when the whole log was last checked (PRAGMA integrity_check), as
    // UTC ISO 8601 text: the full check runs when the last is a day old.
    "CREATE TABLE log_checks (kind TEXT PRIMARY KEY, checked_at TEXT NOT NULL);",
    // 3 -> 4: every change of a job's row counted by triggers, and those this
    // program made counted by it: a difference is a change by another program,
    // and the whole log is checked on the next open (joblog/JobChanges.h).
    kCountJobChanges,
    // 4 -> 5: the unit of the job's lengths ("inch" or "mm"), the spindle's speed
    // and dwell (empty without spindle words) and the load position (empty without
    // one). The jobs logged before were all in inches, without either.
    "ALTER TABLE jobs ADD COLUMN units TEXT NOT NULL DEFAULT 'inch';"
    "ALTER TABLE jobs ADD COLUMN spindle_rpm TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE jobs ADD COLUMN dwell TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE jobs ADD COLUMN park_x TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE jobs ADD COLUMN park_y TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE jobs ADD COLUMN park_z TEXT NOT NULL DEFAULT '';",
    // 5 -> 6: serials are texts. Each job keeps its serial format (dates resolved)
    // and the fixed width of its number; the jobs before had "{N}", padded when
    // their first serial has a leading zero. serial_runs holds each job's texts as
    // runs of one length (the number's digit count constant), first and last text:
    // within a run the texts rise in byte order, so two jobs can share a text only
    // where runs of the same length overlap, which the index finds.
    "ALTER TABLE jobs ADD COLUMN serial_format TEXT NOT NULL DEFAULT '{N}';"
    "ALTER TABLE jobs ADD COLUMN digits INTEGER NOT NULL DEFAULT 0;"
    "UPDATE jobs SET digits = length(first_serial) WHERE first_serial GLOB '0?*';"
    // This program's own change of those rows, counted as such (joblog/JobChanges.h).
    "UPDATE job_changes SET by_this_program = by_this_program + changes();"
    "CREATE TABLE serial_runs ("
    " job_id INTEGER NOT NULL REFERENCES jobs(id),"
    " length INTEGER NOT NULL,"
    " first_text TEXT NOT NULL,"
    " last_text TEXT NOT NULL);"
    "CREATE INDEX serial_runs_by_text ON serial_runs(length, last_text);"
    "INSERT INTO serial_runs (job_id, length, first_text, last_text)"
    " SELECT id, length(first_serial), first_serial, last_serial FROM jobs"
    " WHERE first_value IS NOT NULL AND digits > 0;"
    "WITH RECURSIVE widths(n, low, high) AS ("
    " SELECT 1, 0, 9 UNION ALL SELECT n + 1, high + 1, high * 10 + 9 FROM widths WHERE n < 15)"
    " INSERT INTO serial_runs (job_id, length, first_text, last_text)"
    " SELECT id, n, CAST(max(first_value, low) AS TEXT), CAST(min(last_value, high) AS TEXT)"
    " FROM jobs JOIN widths ON first_value <= high AND last_value >= low"
    " WHERE first_value IS NOT NULL AND digits = 0;",
    // 6 -> 7: texts are compared as a person reads them, without their spaces
    // ("SN 000042" is "SN000042"): the runs keep their texts so.
    "UPDATE serial_runs SET first_text = replace(first_text, ' ', ''),"
    " last_text = replace(last_text, ' ', ''), length = length(replace(first_text, ' ', ''))"
    " WHERE first_text GLOB '* *' OR last_text GLOB '* *';",
    // 7 -> 8: the changes of the runs of texts counted as the jobs' are
    // (joblog/JobChanges.h): the guard reads both.
    kCountRunChanges,
    // 8 -> 9: how each job was set up: its fixture and the slots its parts filled,
    // its date, its Data Matrix and marking rules; the jobs logged before read them
    // as empty (single parts, no code, no rules). And the plates made void on their
    // own, each once, with why and when (UTC ISO 8601): their texts stay taken, as
    // a void job's.
    "ALTER TABLE jobs ADD COLUMN fixture TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE jobs ADD COLUMN slots TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE jobs ADD COLUMN job_date TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE jobs ADD COLUMN code_data TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE jobs ADD COLUMN code_module TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE jobs ADD COLUMN code_tool TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE jobs ADD COLUMN marking_rules TEXT NOT NULL DEFAULT '';"
    "CREATE TABLE plate_voids ("
    " job_id INTEGER NOT NULL REFERENCES jobs(id),"
    " plate INTEGER NOT NULL,"
    " reason TEXT NOT NULL,"
    " voided_at TEXT NOT NULL,"
    " PRIMARY KEY (job_id, plate));",
    // 9 -> 10: a listed job's texts as engraved, each with its plate: its runs keep
    // them as compared (without their spaces) and in no order, which is all the
    // guard needs; the CSV, Find and a copy to a server read them here. The
    // listed jobs logged before have none.
    "CREATE TABLE listed_texts ("
    " job_id INTEGER NOT NULL REFERENCES jobs(id),"
    " plate INTEGER NOT NULL,"
    " text TEXT NOT NULL,"
    " PRIMARY KEY (job_id, plate));",
};
static_assert(kMigrations.back() != nullptr, "a step for every version");

}  // namespace

LogResult<int> SchemaVersionOf(sqlite3* db, const std::string& path) {
  auto query = Statement::Prepare(db, "PRAGMA user_version", path);
  if (!query) {
    return query.error();
  }
  if (auto failed = query->ReadRow()) {
    return *failed;
  }
  return static_cast<int>(query->Int(0));
}

std::optional<LogError> CheckNotForeign(sqlite3* db, int version, const std::string& path) {
  if (version != 0) {
    return std::nullopt;
  }
  auto tables = Statement::Prepare(db, "SELECT count(*) FROM sqlite_schema", path);
  if (!tables) {
    return tables.error();
  }
  if (auto failed = tables->ReadRow()) {
    return failed;
  }
  if (tables->Int(0) != 0) {
    return LogError{LogProblem::NotAJobLog,
                    path + ": an SQLite database with tables of another program"};
  }
  return std::nullopt;
}

std::optional<LogError> Migrate(sqlite3* db, const std::string& path) {
  // Several processes may open a new log at once: the version is read again
  // under the write lock, and only one of them makes the tables.
  if (auto failed = Execute(db, "BEGIN IMMEDIATE", path)) {
    return failed;
  }
  const auto fail = [&](LogError error) {
    (void)Execute(db, "ROLLBACK", path);
    return std::optional<LogError>(std::move(error));
  };
  auto version = SchemaVersionOf(db, path);
  if (!version) {
    return fail(version.error());
  }
  if (version.value() > kSchemaVersion) {
    return fail({LogProblem::NewerVersion,
                 path + ": log version " + std::to_string(version.value()) +
                     ", this program knows up to " + std::to_string(kSchemaVersion)});
  }
  if (auto foreign = CheckNotForeign(db, version.value(), path)) {
    return fail(*foreign);
  }
  for (int from = version.value(); from < kSchemaVersion; ++from) {
    if (auto failed = Execute(db, kMigrations[static_cast<std::size_t>(from)], path)) {
      return fail(*failed);
    }
  }
  const std::string set_version = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
  if (auto failed = Execute(db, set_version.c_str(), path)) {
    return fail(*failed);
  }
  if (auto failed = Execute(db, "COMMIT", path)) {
    return fail(*failed);
  }
  return std::nullopt;
}

}  // namespace serial_engraver::joblog
