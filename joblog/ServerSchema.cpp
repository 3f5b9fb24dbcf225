#include "joblog/ServerSchema.h"

#include <array>
#include <chrono>

#include "joblog/BusyWait.h"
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
    // 1 -> 2: texts are compared as a person reads them, without their spaces
    // ("SN 000042" is "SN000042"): the runs keep their texts so.
    "UPDATE serial_engraver.serial_runs SET first_text = replace(first_text, ' ', ''),\n"
    "  last_text = replace(last_text, ' ', ''), length = length(replace(first_text, ' ', ''))\n"
    "  WHERE first_text LIKE '% %' OR last_text LIKE '% %';\n",
    // 2 -> 3: the guard's data changed other than by a station's jobs, recorded
    // by the server itself (registry_changes): a run changed or deleted, a job
    // deleted, or what a job engraves or claims changed. A station checks the
    // whole registry before its next job when changes were recorded since the
    // last check (registry_checks). A job's state only moves on: reserved to
    // written, failed or void, written to void.
    "CREATE TABLE serial_engraver.registry_changes (\n"
    "  id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,\n"
    "  changed_at timestamptz NOT NULL DEFAULT now(),\n"
    "  changed_by text NOT NULL DEFAULT session_user,\n"
    "  change text NOT NULL\n"
    ");\n"
    "CREATE TABLE serial_engraver.registry_checks (\n"
    "  checked_at timestamptz NOT NULL DEFAULT now(),\n"
    "  changes_seen bigint NOT NULL\n"
    ");\n"
    "CREATE FUNCTION serial_engraver.record_change() RETURNS trigger\n"
    "  LANGUAGE plpgsql SECURITY DEFINER SET search_path = serial_engraver, pg_temp AS $$\n"
    "BEGIN\n"
    "  INSERT INTO serial_engraver.registry_changes (change)\n"
    "    VALUES (TG_TABLE_NAME || ' ' || TG_OP || ' ' || row_to_json(OLD)::text);\n"
    "  RETURN NULL;\n"
    "END $$;\n"
    "CREATE TRIGGER runs_changed AFTER UPDATE OR DELETE ON serial_engraver.serial_runs\n"
    "  FOR EACH ROW EXECUTE FUNCTION serial_engraver.record_change();\n"
    "CREATE TRIGGER jobs_deleted AFTER DELETE ON serial_engraver.jobs\n"
    "  FOR EACH ROW EXECUTE FUNCTION serial_engraver.record_change();\n"
    "CREATE TRIGGER jobs_guard_changed AFTER UPDATE ON serial_engraver.jobs FOR EACH ROW\n"
    "  WHEN (OLD.first_serial IS DISTINCT FROM NEW.first_serial\n"
    "    OR OLD.last_serial IS DISTINCT FROM NEW.last_serial\n"
    "    OR OLD.first_value IS DISTINCT FROM NEW.first_value\n"
    "    OR OLD.last_value IS DISTINCT FROM NEW.last_value\n"
    "    OR OLD.plate_count IS DISTINCT FROM NEW.plate_count\n"
    "    OR OLD.serial_format IS DISTINCT FROM NEW.serial_format\n"
    "    OR OLD.digits IS DISTINCT FROM NEW.digits\n"
    "    OR OLD.claim_format IS DISTINCT FROM NEW.claim_format\n"
    "    OR OLD.claim_counters IS DISTINCT FROM NEW.claim_counters\n"
    "    OR OLD.id IS DISTINCT FROM NEW.id)\n"
    "  EXECUTE FUNCTION serial_engraver.record_change();\n"
    "CREATE FUNCTION serial_engraver.refuse_state_going_back() RETURNS trigger\n"
    "  LANGUAGE plpgsql AS $$\n"
    "BEGIN\n"
    "  IF NEW.state <> OLD.state AND NOT (OLD.state = 'reserved'\n"
    "      OR (OLD.state = 'written' AND NEW.state = 'void')) THEN\n"
    "    RAISE EXCEPTION 'job %: a % job cannot become %', OLD.id, OLD.state, NEW.state\n"
    "      USING ERRCODE = 'check_violation';\n"
    "  END IF;\n"
    "  RETURN NEW;\n"
    "END $$;\n"
    "CREATE TRIGGER jobs_state_moves_on BEFORE UPDATE OF state ON serial_engraver.jobs\n"
    "  FOR EACH ROW EXECUTE FUNCTION serial_engraver.refuse_state_going_back();\n",
    // 3 -> 4: a copied job is named by its station and its number there alone
    // ("host job 12"), not by its time, which confirming it changes. Of copies
    // made twice under two times, the first keeps the name.
    "UPDATE serial_engraver.jobs AS copy\n"
    "  SET imported_from = regexp_replace(copy.imported_from, ' at [^ ]*$', '')\n"
    "  WHERE copy.imported_from ~ ' at [^ ]*$' AND NOT EXISTS (\n"
    "    SELECT FROM serial_engraver.jobs AS other\n"
    "    WHERE other.id < copy.id AND other.imported_from ~ ' at [^ ]*$'\n"
    "      AND regexp_replace(other.imported_from, ' at [^ ]*$', '') =\n"
    "          regexp_replace(copy.imported_from, ' at [^ ]*$', ''));\n",
    // 4 -> 5: a job may be released (reserved or failed, its program never cut):
    // its serials are free again. Its claim stays written but no longer counts,
    // as a failed job's, so a station needs no right to change claims; its state
    // moves on from reserved or failed to released.
    "ALTER TABLE serial_engraver.jobs DROP CONSTRAINT jobs_state_check;\n"
    "ALTER TABLE serial_engraver.jobs ADD CONSTRAINT jobs_state_check\n"
    "  CHECK (state IN ('reserved', 'written', 'failed', 'void', 'released'));\n"
    "ALTER TABLE serial_engraver.jobs DROP CONSTRAINT serials_claimed_once;\n"
    "ALTER TABLE serial_engraver.jobs ADD CONSTRAINT serials_claimed_once EXCLUDE USING gist\n"
    "  (claim_format WITH =, claim_counters WITH &&) WHERE (state NOT IN ('failed', 'released'));\n"
    "CREATE OR REPLACE FUNCTION serial_engraver.refuse_state_going_back() RETURNS trigger\n"
    "  LANGUAGE plpgsql AS $$\n"
    "BEGIN\n"
    "  IF NEW.state <> OLD.state AND NOT (OLD.state = 'reserved'\n"
    "      OR (OLD.state = 'written' AND NEW.state = 'void')\n"
    "      OR (OLD.state = 'failed' AND NEW.state = 'released')) THEN\n"
    "    RAISE EXCEPTION 'job %: a % job cannot become %', OLD.id, OLD.state, NEW.state\n"
    "      USING ERRCODE = 'check_violation';\n"
    "  END IF;\n"
    "  RETURN NEW;\n"
    "END $$;\n",
    // 5 -> 6: how each job was set up, as in the file log: its fixture and the
    // slots its parts filled, its date, its Data Matrix and marking rules (empty
    // for the jobs before). And the plates made void on their own, each once: their
    // texts stay taken. The stations may add them (where the stations' role is).
    "ALTER TABLE serial_engraver.jobs\n"
    "  ADD COLUMN fixture text NOT NULL DEFAULT '',\n"
    "  ADD COLUMN slots text NOT NULL DEFAULT '',\n"
    "  ADD COLUMN job_date text NOT NULL DEFAULT '',\n"
    "  ADD COLUMN code_data text NOT NULL DEFAULT '',\n"
    "  ADD COLUMN code_module text NOT NULL DEFAULT '',\n"
    "  ADD COLUMN code_tool text NOT NULL DEFAULT '',\n"
    "  ADD COLUMN marking_rules text NOT NULL DEFAULT '';\n"
    "CREATE TABLE serial_engraver.plate_voids (\n"
    "  job_id bigint NOT NULL REFERENCES serial_engraver.jobs (id),\n"
    "  plate bigint NOT NULL,\n"
    "  reason text NOT NULL,\n"
    "  voided_at text NOT NULL,\n"
    "  PRIMARY KEY (job_id, plate)\n"
    ");\n"
    "DO $$\n"
    "BEGIN\n"
    "  IF EXISTS (SELECT FROM pg_roles WHERE rolname = 'serial_engraver_station') THEN\n"
    "    GRANT SELECT, INSERT ON serial_engraver.plate_voids TO serial_engraver_station;\n"
    "  END IF;\n"
    "END $$;\n",
    // 6 -> 7: a listed job's texts as engraved, each with its plate, as in the file
    // log: the runs keep them as compared and in no order. The stations may add them.
    "CREATE TABLE serial_engraver.listed_texts (\n"
    "  job_id bigint NOT NULL REFERENCES serial_engraver.jobs (id),\n"
    "  plate bigint NOT NULL,\n"
    "  text text NOT NULL,\n"
    "  PRIMARY KEY (job_id, plate)\n"
    ");\n"
    "DO $$\n"
    "BEGIN\n"
    "  IF EXISTS (SELECT FROM pg_roles WHERE rolname = 'serial_engraver_station') THEN\n"
    "    GRANT SELECT, INSERT ON serial_engraver.listed_texts TO serial_engraver_station;\n"
    "  END IF;\n"
    "END $$;\n",
};
static_assert(kServerSteps.back() != nullptr, "a step for every version");

// The stations' role and its rights, for the script: made only by a user who
// may make roles (a station that makes the tables on first use makes no role).
constexpr const char* kStationRights =
    "DO $$\n"
    "BEGIN\n"
    "  BEGIN\n"
    "    CREATE ROLE serial_engraver_station NOLOGIN;\n"
    "  EXCEPTION WHEN duplicate_object OR unique_violation OR insufficient_privilege THEN\n"
    "    NULL;\n"
    "  END;\n"
    "  IF EXISTS (SELECT FROM pg_roles WHERE rolname = 'serial_engraver_station') THEN\n"
    "    GRANT USAGE ON SCHEMA serial_engraver TO serial_engraver_station;\n"
    "    GRANT SELECT ON ALL TABLES IN SCHEMA serial_engraver TO serial_engraver_station;\n"
    "    GRANT INSERT ON serial_engraver.jobs, serial_engraver.serial_runs,\n"
    "      serial_engraver.registry_checks, serial_engraver.plate_voids,\n"
    "      serial_engraver.listed_texts\n"
    "      TO serial_engraver_station;\n"
    "    GRANT UPDATE (state, reason, time, output_path, file_size, sha256)\n"
    "      ON serial_engraver.jobs TO serial_engraver_station;\n"
    "  END IF;\n"
    "END $$;\n";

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
      "--   GRANT serial_engraver_station TO station;\n"
      "-- The role serial_engraver_station (made here when this user may make roles)\n"
      "-- has only what a station needs: to read the registry, to add jobs, their runs\n"
      "-- and checks, and to move a job's state on (written, failed, void, released),\n"
      "-- never to delete a job or a run, nor to change what a job engraves or claims.\n"
      "-- Changes by the tables' owner are recorded in registry_changes, and stations\n"
      "-- check the whole registry before their next job.\n"
      "BEGIN;\n";
  for (int step = 0; step < kServerSchemaVersion; ++step) {
    script += kServerSteps[static_cast<std::size_t>(step)];
  }
  script += SetVersion(kServerSchemaVersion);
  script += kStationRights;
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

namespace {

// Runs the steps from version `from` to this program's, and records the version,
// inside the caller's transaction.
std::optional<LogError> RunSteps(ServerConnection& server, int from) {
  for (int step = from; step < kServerSchemaVersion; ++step) {
    if (auto failed = server.Execute(kServerSteps[static_cast<std::size_t>(step)])) {
      if (failed->sqlstate == "42501") {
        return LogError{LogProblem::NoRegistry,
                        server.server() + ": this user may not make the registry's tables (" +
                            failed->error.detail +
                            "); have the server's administrator run registry.sql, found with "
                            "this program's documents (docs/registry.sql in its source)"};
      }
      return failed->error;
    }
  }
  if (auto failed = server.Execute(SetVersion(kServerSchemaVersion).c_str())) {
    return failed->error;
  }
  return std::nullopt;
}

}  // namespace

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
  // Making the tables waits no longer than a job would for the lock.
  static const std::string kTakeLockWaiting =
      "SET LOCAL lock_timeout = " +
      std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(kBusyTimeout).count()) +
      "; " + kTakeRegistryLock;
  if (auto failed = server.Execute(kTakeLockWaiting.c_str())) {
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
  if (auto failed = RunSteps(server, version.value())) {
    return fail(*failed);
  }
  if (auto failed = server.Execute("COMMIT")) {
    return fail(failed->error);
  }
  return version.value() == 0;
}

}  // namespace serial_engraver::joblog
