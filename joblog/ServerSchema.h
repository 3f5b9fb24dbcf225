// The tables of a job log on a PostgreSQL server, in their own schema
// (serial_engraver), and the steps that make them and bring them up to date,
// as the file log's steps do. docs/registry.sql is the same steps as one script,
// for an administrator to run when the stations' users may not make tables.
#pragma once

#include <optional>
#include <string>

#include "joblog/LogError.h"

namespace serial_engraver::joblog {

class ServerConnection;

inline constexpr int kServerSchemaVersion = 7;
// The first version whose runs keep their texts without spaces.
inline constexpr int kComparedRunsVersion = 2;
// The first version whose jobs record their setup (fixture, date, code, rules)
// and whose single plates may be void on their own (plate_voids).
inline constexpr int kServerSetupRecordedVersion = 6;
// The first version that keeps a listed job's texts as engraved (listed_texts).
inline constexpr int kServerListedTextsVersion = 7;

// Held for the length of a transaction that changes the registry's tables or
// takes serials: one station at a time. Any number; the same in every version.
// Waited for without a limit only while the tables are made; a job tries it
// (kTryRegistryLock) until its wait has lasted kBusyTimeout.
inline constexpr const char* kTakeRegistryLock = "SELECT pg_advisory_xact_lock(5147243950211)";
inline constexpr const char* kTryRegistryLock =
    "SELECT pg_try_advisory_xact_lock(5147243950211)";

// Every step from an empty database to the current tables, with the version set,
// as one script: what docs/registry.sql holds.
[[nodiscard]] std::string RegistryScript();

// The version of the tables on the server: 0 when there are none yet.
[[nodiscard]] LogResult<int> ServerSchemaVersionOf(ServerConnection& server);

// Brings older tables up to date, in one transaction that holds the registry's
// lock: of several stations starting at once, one does it. A database without
// them is refused (LogProblem::Missing) unless `make` is set; then they are made,
// but never in a database that holds tables of its own (LogProblem::NotAJobLog):
// that is some other program's database. True when this call made them. A user
// without the right gets LogProblem::NoRegistry naming the script.
[[nodiscard]] LogResult<bool> MigrateServer(ServerConnection& server, bool make);

}  // namespace serial_engraver::joblog
