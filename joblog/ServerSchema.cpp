#include "joblog/ServerSchema.h"

#include <array>

#include "joblog/ServerConnection.h"

namespace serial_engraver::joblog {
namespace {

// kServerSteps[n] takes the tables from version n to n + 1. Steps are only ever
// added at the end: a released step never changes.
constexpr std::array<const char*, kServerSchemaVersion> kServerSteps{
    // 0 -> 1: the jobs, as the file log keeps them, with the server's own time
    // of each record (recorded_at) beside the station's. Each job's texts as runs
    // of one length (serial_runs), for the guard's index, as in the file log.
    // And the guard the server keeps by itself: a job's claim on its counter
    // values under its serial format and width (claim_format, claim_counters),
    // which no other job that claims the same may overlap, whatever a program
    // does. A job that accepted repeated serials claims nothing; a failed one
    // holds nothing. A job copied from a station's job log file names where it
    // came from (imported_from: its host, its number in that file and its time),
    // so the same job is never copied twice.
    "CREATE EXTENSION IF NOT EXISTS btree_gist;\n"
    "CREATE SCHEMA serial_engraver;\n"
    "CREATE TABLE serial_engraver.registry_version (version integer NOT NULL);\n"
    "INSERT INTO serial_engraver.registry_version VALUES (0);\n"
    "CREATE TABLE serial_engraver.jobs (\n"
    "  id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,\n"
    "  time text NOT NULL,\n"
    "  first_serial text NOT NULL,\n"
    "  last_serial text NOT NULL,\n"
    "  first_value bigint,\n"
    "  last_value bigint,\n"
    "  plate_count bigint NOT NULL,\n"
    "  text_height text NOT NULL,\n"
    "  depth text NOT NULL,\n"
    "  safe_z text NOT NULL,\n"
    "  feed_rate text NOT NULL,\n"
    "  orientation integer NOT NULL,\n"
    "  z_direction text NOT NULL,\n"
    "  arc_codes text NOT NULL,\n"
    "  controller text NOT NULL,\n"
    "  output_path text NOT NULL,\n"
    "  file_size bigint NOT NULL,\n"
    "  sha256 text NOT NULL,\n"
    "  program_version text NOT NULL,\n"
    "  user_name text NOT NULL,\n"
    "  host_name text NOT NULL,\n"
    "  state text NOT NULL CHECK (state IN ('reserved', 'written', 'failed', 'void')),\n"
    "  reason text NOT NULL DEFAULT '',\n"
    "  units text NOT NULL DEFAULT 'inch',\n"
    "  spindle_rpm text NOT NULL DEFAULT '',\n"
    "  dwell text NOT NULL DEFAULT '',\n"
    "  park_x text NOT NULL DEFAULT '',\n"
    "  park_y text NOT NULL DEFAULT '',\n"
    "  park_z text NOT NULL DEFAULT '',\n"
    "  serial_format text NOT NULL DEFAULT '{N}',\n"
    "  digits integer NOT NULL DEFAULT 0,\n"
    "  recorded_at timestamptz NOT NULL DEFAULT now(),\n"
    "  claim_format text,\n"
    "  claim_counters int8range,\n"
    "  imported_from text UNIQUE,\n"
    "  CONSTRAINT serials_claimed_once EXCLUDE USING gist\n"
    "    (claim_format WITH =, claim_counters WITH &&) WHERE (state <> 'failed')\n"
    ");\n"
    "CREATE TABLE serial_engraver.serial_runs (\n"
    "  job_id bigint NOT NULL REFERENCES serial_engraver.jobs (id),\n"
    "  length integer NOT NULL,\n"
    "  first_text text COLLATE \"C\" NOT NULL,\n"
    "  last_text text COLLATE \"C\" NOT NULL\n"
    ");\n"
    "CREATE INDEX serial_runs_by_text ON serial_engraver.serial_runs (length, last_text);\n",
    // 1 -> 2: a job may be released (reserved or failed, its program never cut):
    // its serials are free again, and it gives up its claim when it is.
    "ALTER TABLE serial_engraver.jobs DROP CONSTRAINT jobs_state_check;\n"
    "ALTER TABLE serial_engraver.jobs ADD CONSTRAINT jobs_state_check\n"
    "  CHECK (state IN ('reserved', 'written', 'failed', 'void', 'released'));\n",
};

std::string SetVersion(int version) {
  return "UPDATE serial_engraver.registry_version SET version = " + std::to_string(version) + ";\n";
}

// A database that already holds tables (outside the server's own catalogues) is
// some other program's: the registry is not made into it.
std::optional<LogError> CheckHoldsNothing(ServerConnection& server) {
  auto tables = server.Run(
      "SELECT n.nspname || '.' || c.relname FROM pg_catalog.pg_class AS c JOIN "
      "pg_catalog.pg_namespace AS n ON n.oid = c.relnamespace WHERE c.relkind IN "
      "('r', 'p', 'v', 'm', 'f') AND n.nspname NOT IN ('pg_catalog', 'information_schema') AND "
      "n.nspname NOT LIKE 'pg\\_%' ORDER BY 1 LIMIT 1");
  if (auto* failure = std::get_if<ServerFailure>(&tables)) {
    return failure->error;
  }
  const auto& found = std::get<ServerRows>(tables);
  if (found.Count() == 0) {
    return std::nullopt;
  }
  return LogError{LogProblem::NotAJobLog,
                  server.server() + ": the database holds tables of another program (" +
                      found.Text(0, 0) + "); the registry is not made in it"};
}

}  // namespace

std::string RegistryScript() {
  std::string script =
      "-- The tables of Serial Engraver's shared job registry (PostgreSQL 13 or later).\n"
      "-- A station makes them when asked (--create-log) if allowed; otherwise run this script\n"
      "-- once as a user who may (psql -f registry.sql postgresql://owner@host/database),\n"
      "-- then let the stations' users in, for example:\n"
      "--   GRANT USAGE ON SCHEMA serial_engraver TO station;\n"
      "--   GRANT SELECT, INSERT, UPDATE ON ALL TABLES IN SCHEMA serial_engraver TO station;\n"
      "BEGIN;\n";
  for (int step = 0; step < kServerSchemaVersion; ++step) {
    script += kServerSteps[static_cast<std::size_t>(step)];
  }
  script += SetVersion(kServerSchemaVersion);
  script += "COMMIT;\n";
  return script;
}

LogResult<int> ServerSchemaVersionOf(ServerConnection& server) {
  // Two statements: a query naming a table that does not exist fails as a whole.
  auto exists = server.Run("SELECT to_regclass('serial_engraver.registry_version') IS NOT NULL");
  if (auto* failure = std::get_if<ServerFailure>(&exists)) {
    return failure->error;
  }
  if (std::get<ServerRows>(exists).Text(0, 0) != "t") {
    return 0;
  }
  auto rows = server.Run("SELECT max(version) FROM serial_engraver.registry_version");
  if (auto* failure = std::get_if<ServerFailure>(&rows)) {
    return failure->error;
  }
  const auto& read = std::get<ServerRows>(rows);
  if (read.Count() != 1 || read.IsNull(0, 0)) {
    return LogError{LogProblem::NotAJobLog,
                    server.server() + ": the serial_engraver schema has no version"};
  }
  return static_cast<int>(read.Int(0, 0));
}

LogResult<bool> MigrateServer(ServerConnection& server, bool make) {
  // Up to date, as nearly always: one question, no lock. (Without the tables the
  // question fails, and they are looked at below.)
  auto current = server.Run("SELECT max(version) FROM serial_engraver.registry_version");
  if (auto* rows = std::get_if<ServerRows>(&current);
      rows != nullptr && rows->Count() == 1 && !rows->IsNull(0, 0) &&
      rows->Int(0, 0) == kServerSchemaVersion) {
    return false;
  }
  if (auto failed = server.Execute("BEGIN")) {
    return failed->error;
  }
  const auto fail = [&server](LogError error) {
    (void)server.Execute("ROLLBACK");
    return LogResult<bool>(std::move(error));
  };
  if (auto failed = server.Execute(kTakeRegistryLock)) {
    return fail(failed->error);
  }
  auto version = ServerSchemaVersionOf(server);
  if (!version) {
    return fail(version.error());
  }
  if (version.value() > kServerSchemaVersion) {
    return fail({LogProblem::NewerVersion,
                 server.server() + ": registry version " + std::to_string(version.value()) +
                     ", this program knows up to " + std::to_string(kServerSchemaVersion)});
  }
  if (version.value() == kServerSchemaVersion) {
    (void)server.Execute("ROLLBACK");  // up to date: nothing to do
    return false;
  }
  if (version.value() == 0) {
    if (!make) {
      return fail({LogProblem::Missing, server.server() + ": the database has no registry tables"});
    }
    if (auto other = CheckHoldsNothing(server)) {
      return fail(*other);
    }
  }
  for (int step = version.value(); step < kServerSchemaVersion; ++step) {
    if (auto failed = server.Execute(kServerSteps[static_cast<std::size_t>(step)])) {
      if (failed->sqlstate == "42501") {
        return fail({LogProblem::NoRegistry,
                     server.server() + ": this user may not make the registry's tables (" +
                         failed->error.detail +
                         "); have the server's administrator run registry.sql, found with this "
                         "program's documents (docs/registry.sql in its source)"});
      }
      return fail(failed->error);
    }
  }
  if (auto failed = server.Execute(SetVersion(kServerSchemaVersion).c_str())) {
    return fail(failed->error);
  }
  if (auto failed = server.Execute("COMMIT")) {
    return fail(failed->error);
  }
  return version.value() == 0;
}

}  // namespace serial_engraver::joblog
