// The job log's tables and their versions. The version is kept in the database's
// user_version; every step of kMigrations takes the tables one version further,
// so a log written by an older program is brought up to date in place.
#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>

#include "joblog/LogError.h"

namespace serial_engraver::joblog {

inline constexpr int kSchemaVersion = 10;
// The first version whose jobs record their setup (fixture, date, code, rules)
// and whose single plates may be void on their own (plate_voids).
inline constexpr int kSetupRecordedVersion = 9;
// The first version that keeps a listed job's texts as engraved (listed_texts).
inline constexpr int kListedTextsVersion = 10;
// The first version whose job changes are counted (joblog/JobChanges.h).
inline constexpr int kChangesCountedVersion = 4;

// The version a database holds (0 for a new, empty one), or why it cannot be read.
[[nodiscard]] LogResult<int> SchemaVersionOf(sqlite3* db, const std::string& path);

// Refuses a database of another program: version 0 (never made a job log) but
// holding tables of its own. Nothing when the database may become a job log.
[[nodiscard]] std::optional<LogError> CheckNotForeign(sqlite3* db, int version,
                                                      const std::string& path);

// Brings the tables to kSchemaVersion in one transaction. A database of another
// program (version 0 but tables of its own) is refused, never changed.
[[nodiscard]] std::optional<LogError> Migrate(sqlite3* db, const std::string& path);

}  // namespace serial_engraver::joblog
