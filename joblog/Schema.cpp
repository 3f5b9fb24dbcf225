#include "joblog/Schema.h"

#include <array>

#include "joblog/Sqlite.h"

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
};

}  // namespace

LogResult<int> SchemaVersionOf(sqlite3* db, const std::string& path) {
  Statement query(db, "PRAGMA user_version");
  if (query.code() != SQLITE_OK) {
    return ErrorOf(db, query.code(), path);
  }
  const int step = query.Step();
  if (step != SQLITE_ROW) {
    return ErrorOf(db, step, path);
  }
  return static_cast<int>(query.Int(0));
}

std::optional<LogError> CheckNotForeign(sqlite3* db, int version, const std::string& path) {
  if (version != 0) {
    return std::nullopt;
  }
  Statement tables(db, "SELECT count(*) FROM sqlite_schema");
  const int step = tables.code() == SQLITE_OK ? tables.Step() : tables.code();
  if (step != SQLITE_ROW) {
    return ErrorOf(db, step, path);
  }
  if (tables.Int(0) != 0) {
    return LogError{LogProblem::NotAJobLog,
                    path + ": an SQLite database with tables of another program"};
  }
  return std::nullopt;
}

std::optional<LogError> Migrate(sqlite3* db, const std::string& path) {
  // Several processes may open a new log at once: the version is read again
  // under the write lock, and only one of them makes the tables.
  if (const int begun = Execute(db, "BEGIN IMMEDIATE"); begun != SQLITE_OK) {
    return ErrorOf(db, begun, path);
  }
  const auto fail = [&](LogError error) {
    (void)Execute(db, "ROLLBACK");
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
    if (const int done = Execute(db, kMigrations[static_cast<std::size_t>(from)]);
        done != SQLITE_OK) {
      return fail(ErrorOf(db, done, path));
    }
  }
  const std::string set_version = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
  if (const int set = Execute(db, set_version.c_str()); set != SQLITE_OK) {
    return fail(ErrorOf(db, set, path));
  }
  if (const int committed = Execute(db, "COMMIT"); committed != SQLITE_OK) {
    return fail(ErrorOf(db, committed, path));
  }
  return std::nullopt;
}

}  // namespace serial_engraver::joblog
