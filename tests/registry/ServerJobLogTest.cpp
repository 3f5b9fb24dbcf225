// The job log on the PostgreSQL test server: its tables made on first use (by
// one of several stations at once), a user who may not make them told what to
// run, and the record's life: reserved, written, failed, void.
#include "joblog/ServerJobLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <sstream>
#include <vector>

#include "joblog/ServerConnection.h"
#include "joblog/ServerSchema.h"
#include "tests/support/SampleRecord.h"
#include "tests/support/TestServer.h"

namespace serial_engraver::joblog {
namespace {

using test_server::FreshTestDatabase;
using test_server::RunAsOwner;
using test_server::TestServerUri;

// Runs the job log against a fresh database on the test server for each test. Each test opens the
// log with Creation::IfMissing or Creation::Never, reserves serial ranges, and then exercises
// Confirm, MarkFailed, Void, Import, All, Holding and NextSerial. Range is the common record
// builder: a SampleRecord with only its serial range and plate count replaced. Several tests also
// act on the database beside the log, through RunAsOwner, RunAs or a ServerConnection, to change
// rights, rows or the registry version, and then check how the log answers. A Reserve that clashes
// is not an error: it gives id 0 and the jobs that hold the serials.
JobRecord Range(const char* first, const char* last, std::int64_t plates) {
  JobRecord record = SampleRecord();
  record.first_serial = first;
  record.last_serial = last;
  record.plate_count = plates;
  return record;
}

TEST(ServerJobLog, TheFirstStationMakesTheTablesAndOthersStartingTogetherUseThem) {
  const std::string uri = TestServerUri(FreshTestDatabase());
  std::vector<std::future<bool>> stations;
  for (int i = 0; i < 4; ++i) {
    // Four threads open the same empty database at once, each allowed to make the tables, and
    // every one must succeed. A station that loses the race therefore has to use the tables
    // another station made rather than fail. The lambda holds uri by reference, which stays valid
    // because every future is waited on below.
    stations.push_back(std::async(std::launch::async, [&uri] {
      return ServerJobLog::Open(uri, Creation::IfMissing).ok();
    }));
  }
  for (auto& station : stations) {
    EXPECT_TRUE(station.get());
  }
  // Opening with Never after the race shows the tables exist and that the racing opens left no job
  // in them.
  auto log = ServerJobLog::Open(uri, Creation::Never);
  ASSERT_TRUE(log) << log.error().detail;
  auto all = log->All();
  ASSERT_TRUE(all);
  EXPECT_TRUE(all.value().empty());
}

TEST(ServerJobLog, AReaderOfAServerWithoutTablesSeesAnEmptyLogAndMakesNothing) {
  const std::string database = FreshTestDatabase();
  auto log = ServerJobLog::Open(TestServerUri(database), Creation::Never);
  ASSERT_TRUE(log) << log.error().detail;
  auto all = log->All();
  ASSERT_TRUE(all);
  EXPECT_TRUE(all.value().empty());
  // A separate connection reads the schema version, still 0, so opening with Never on a database
  // without tables made nothing.
  auto connection = ServerConnection::Connect(TestServerUri(database));
  ASSERT_TRUE(connection);
  EXPECT_EQ(ServerSchemaVersionOf(connection.value()).value(), 0);
}

TEST(ServerJobLog, AUserWhoMayNotMakeTheTablesIsToldTheScriptToRun) {
  const std::string database = FreshTestDatabase();
  // Roles belong to the whole server: each database gets a station of its own.
  const std::string station = "station_without_rights_on_" + database;
  RunAsOwner(database, "CREATE ROLE " + station + " LOGIN");
  // With CREATE revoked from PUBLIC, the new role cannot make the serial_engraver schema, so Open
  // with IfMissing must fail.
  RunAsOwner(database, "REVOKE CREATE ON DATABASE " + database + " FROM PUBLIC");
  auto log = ServerJobLog::Open(TestServerUri(database, station), Creation::IfMissing);
  ASSERT_FALSE(log);
  EXPECT_EQ(log.error().problem, LogProblem::NoRegistry) << log.error().detail;
  // The detail has to name registry.sql, the script an owner can run for the station.
  EXPECT_NE(log.error().detail.find("registry.sql"), std::string::npos) << log.error().detail;
  // The script made by an owner lets the station in.
  RunAsOwner(database, RegistryScript());
  // Usage of the schema plus SELECT, INSERT and UPDATE on its tables are enough for Open and a
  // Reserve to succeed; no DELETE is granted.
  RunAsOwner(database,
             "GRANT USAGE ON SCHEMA serial_engraver TO " + station +
                 ";"
                 "GRANT SELECT, INSERT, UPDATE ON ALL TABLES IN SCHEMA serial_engraver TO " +
                 station);
  auto again = ServerJobLog::Open(TestServerUri(database, station), Creation::IfMissing);
  ASSERT_TRUE(again) << again.error().detail;
  auto reserved = again->Reserve(Range("1", "5", 5), {}, false);
  ASSERT_TRUE(reserved) << reserved.error().detail;
  EXPECT_GT(reserved->id, 0);
}

// Runs sql on database as user; gives the server's SQLSTATE, empty when it ran.
std::string RunAs(const std::string& database, const std::string& user, const std::string& sql) {
  // Each call opens a connection of its own as the given user, so one refused statement cannot
  // affect the next.
  PGconn* connection = PQconnectdb(TestServerUri(database, user).c_str());
  PGresult* result = PQexec(connection, sql.c_str());
  // libpq gives no SQLSTATE field for a command that succeeded, so the null pointer becomes the
  // empty string this helper returns.
  const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
  std::string sqlstate = state != nullptr ? state : "";
  PQclear(result);
  PQfinish(connection);
  return sqlstate;
}

TEST(ServerJobLog, AStationMayAddJobsAndMoveTheirStateOnButNeverTakeBackAClaim) {
  const std::string database = FreshTestDatabase();
  const std::string station = "station_of_" + database;
  RunAsOwner(database, RegistryScript());
  // The station gets its rights through membership in serial_engraver_station, a role the registry
  // script must have made, since IN ROLE needs it to exist.
  RunAsOwner(database, "CREATE ROLE " + station + " LOGIN IN ROLE serial_engraver_station");
  auto log = ServerJobLog::Open(TestServerUri(database, station), Creation::IfMissing);
  ASSERT_TRUE(log) << log.error().detail;
  const auto first = log->Reserve(Range("1", "6", 6), {}, false);
  ASSERT_TRUE(first) << first.error().detail;
  JobRecord written = Range("1", "6", 6);
  written.sha256 = std::string(64, 'c');
  // Job 1 (serials 1 to 6) is written; Confirm gives no problem on success.
  ASSERT_FALSE(log->Confirm(first->id, written));
  const auto second = log->Reserve(Range("7", "8", 2), {}, false);
  ASSERT_TRUE(second.ok() && second->id > 0);
  // Job 2 (serials 7 to 8) is voided, so the table below has a written row with id 1 and a void
  // row with id 2 to try to change.
  ASSERT_TRUE(log->Void(second->id, "bent").value()) << "a void is a state change";
  // Each statement is run as the station with the SQLSTATE it must fail with. Deleting rows and
  // changing runs, claims or numbers share one code. Moving a written job to failed, or a void one
  // back to written, fails with a different code, even though the station moved job 2's state
  // through Void.
  const struct {
    const char* name;
    const char* sql;
    const char* sqlstate;
  } refused[] = {
      {"DeleteARun", "DELETE FROM serial_engraver.serial_runs WHERE job_id = 1", "42501"},
      {"DeleteAJob", "DELETE FROM serial_engraver.jobs WHERE id = 1", "42501"},
      {"ChangeARun", "UPDATE serial_engraver.serial_runs SET last_text = '4'", "42501"},
      {"ChangeAClaim", "UPDATE serial_engraver.jobs SET claim_counters = NULL", "42501"},
      {"ChangeTheNumbers", "UPDATE serial_engraver.jobs SET last_value = 4", "42501"},
      {"FreeAWrittenJob", "UPDATE serial_engraver.jobs SET state = 'failed' WHERE id = 1",
       "23514"},
      {"UnvoidAJob", "UPDATE serial_engraver.jobs SET state = 'written' WHERE id = 2", "23514"},
  };
  for (const auto& change : refused) {
    EXPECT_EQ(RunAs(database, station, change.sql), change.sqlstate) << change.name;
  }
  // The owner is refused the same state change with the same code, so that rule holds whatever the
  // user's rights.
  EXPECT_EQ(RunAs(database, test_server::kTestServerUser,
                  "UPDATE serial_engraver.jobs SET state = 'failed' WHERE id = 1"),
            "23514")
      << "not by the owner either";
  // After all the refusals job 1 still holds 5 and 6, so a new range over them names one holder.
  const auto again = log->Reserve(Range("5", "6", 2), {}, false);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->holders.size(), 1U);
}

TEST(ServerJobLog, TheOwnersChangesAreRecordedAndCheckedBeforeTheNextJob) {
  const std::string database = FreshTestDatabase();
  auto log = ServerJobLog::Open(TestServerUri(database), Creation::IfMissing);
  ASSERT_TRUE(log) << log.error().detail;
  ASSERT_GT(log->Reserve(Range("1", "6", 6), {}, false)->id, 0);
  ASSERT_GT(log->Reserve(Range("10", "12", 3), {}, false)->id, 0);
  // A change that leaves every job's texts guarded is recorded, checked once, and
  // the next job goes on.
  RunAsOwner(database, "UPDATE serial_engraver.serial_runs SET length = length WHERE job_id = 2");
  ASSERT_GT(log->Reserve(Range("20", "20", 1), {}, false)->id, 0);
  // Deleting job 1's run takes away what guarded its texts; the next Reserve must report this
  // rather than hand out 5 and 6 again.
  RunAsOwner(database, "DELETE FROM serial_engraver.serial_runs WHERE job_id = 1");
  const auto over = log->Reserve(Range("5", "6", 2), {}, false);
  ASSERT_FALSE(over.ok()) << "5 and 6 engraved again";
  EXPECT_EQ(over.error().problem, LogProblem::Corrupt) << over.error().detail;
  EXPECT_NE(over.error().detail.find("job 1 names 1 to 6"), std::string::npos)
      << over.error().detail;
  // Any Reserve is refused while the damage stays, even one for a range job 1 never named.
  EXPECT_FALSE(log->Reserve(Range("30", "30", 1), {}, false).ok()) << "until it is mended";
  // The owner puts job 1's run back and removes job 3 along with its run; after that, job 1 holds
  // 5 and 6 again.
  RunAsOwner(database,
             "INSERT INTO serial_engraver.serial_runs VALUES (1, 1, '1', '6');"
             "DELETE FROM serial_engraver.serial_runs WHERE job_id = 3;"
             "DELETE FROM serial_engraver.jobs WHERE id = 3");
  EXPECT_EQ(log->Reserve(Range("5", "6", 2), {}, false)->holders.size(), 1U);
  auto connection = ServerConnection::Connect(TestServerUri(database));
  ASSERT_TRUE(connection);
  // The owner's changes land in registry_changes: four rows are expected, one of them naming a
  // DELETE on serial_runs.
  auto recorded = connection->Run(
      "SELECT count(*), string_agg(change, ' | ') FROM serial_engraver.registry_changes");
  ASSERT_TRUE(std::holds_alternative<ServerRows>(recorded));
  EXPECT_EQ(std::get<ServerRows>(recorded).Int(0, 0), 4);
  EXPECT_NE(std::get<ServerRows>(recorded).Text(0, 1).find("serial_runs DELETE"),
            std::string::npos);
}

TEST(ServerJobLog, AReaderOfAnOlderRegistryFindsTextsWithoutTheirSpaces) {
  const std::string database = FreshTestDatabase();
  {
    auto log = ServerJobLog::Open(TestServerUri(database), Creation::IfMissing);
    ASSERT_TRUE(log) << log.error().detail;
    JobRecord spaced = Range("SN 000001", "SN 000006", 6);
    spaced.serial_format = "SN {N}";
    spaced.digits = 6;
    ASSERT_GT(log->Reserve(spaced, {}, false)->id, 0);
  }
  // As version 1 kept the runs: with their texts' spaces.
  RunAsOwner(database,
             "UPDATE serial_engraver.serial_runs SET first_text = 'SN 000001', last_text = "
             "'SN 000006', length = 9; UPDATE serial_engraver.registry_version SET version = 1");
  // A reader opened with Never on the version-1 rows must find job 1 as the holder of serial 4,
  // whether the text it asks for has the space or not.
  auto reader = ServerJobLog::Open(TestServerUri(database), Creation::Never);
  ASSERT_TRUE(reader) << reader.error().detail;
  for (const char* text : {"SN000004", "SN 000004"}) {
    const auto holders = reader->Holding(text);
    ASSERT_TRUE(holders) << holders.error().detail;
    EXPECT_EQ(holders.value().size(), 1U) << text;
  }
}

TEST(ServerJobLog, TheShippedScriptIsTheProgramsOwn) {
  // SERIAL_ENGRAVER_SOURCE_DIR is joined to the path as a string literal. The file must match
  // RegistryScript byte for byte, so the shipped script and the one the program runs are the same
  // text.
  std::ifstream shipped(SERIAL_ENGRAVER_SOURCE_DIR "/docs/registry.sql");
  ASSERT_TRUE(shipped);
  std::ostringstream text;
  text << shipped.rdbuf();
  EXPECT_EQ(text.str(), RegistryScript());
}

TEST(ServerJobLog, ARecordGoesFromReservedToWrittenFailedOrVoid) {
  auto log = ServerJobLog::Open(TestServerUri(FreshTestDatabase()), Creation::IfMissing);
  ASSERT_TRUE(log) << log.error().detail;
  auto first = log->Reserve(Range("1001", "1010", 10), {}, false);
  ASSERT_TRUE(first) << first.error().detail;
  ASSERT_EQ(first->holders.size(), 0U);
  // The serials are taken while reserved: a second job is refused, naming the first.
  auto clash = log->Reserve(Range("1005", "1006", 2), {}, false);
  ASSERT_TRUE(clash);
  // A refused Reserve still succeeds as a call: it gives id 0 and the holders instead of an error.
  EXPECT_EQ(clash->id, 0);
  ASSERT_EQ(clash->holders.size(), 1U);
  EXPECT_EQ(clash->holders[0].id, first->id);
  EXPECT_EQ(clash->holders[0].state, kReserved);
  // Serials next to them are free.
  auto beside = log->Reserve(Range("1011", "1020", 10), {}, false);
  ASSERT_TRUE(beside);
  // Ids grow in order of reservation, and All below lists the records in that order.
  EXPECT_GT(beside->id, first->id);

  JobRecord written = SampleRecord();
  written.sha256 = std::string(64, 'a');
  written.file_size = 77;
  // Job 1 gets its hash and size; a second Confirm of the now written job gives NoSuchJob.
  ASSERT_FALSE(log->Confirm(first->id, written));
  EXPECT_EQ(log->Confirm(first->id, written)->problem, LogProblem::NoSuchJob);  // once only
  ASSERT_FALSE(log->MarkFailed(beside->id, "not written: disk full", kFailed));
  // A failed job's serials are free again; a void job's stay taken.
  auto again = log->Reserve(Range("1015", "1016", 2), {}, false);
  ASSERT_TRUE(again);
  EXPECT_GT(again->id, 0);
  ASSERT_TRUE(log->Void(first->id, "plates scrapped").value());
  // Voiding an already void job gives false, not an error.
  EXPECT_FALSE(log->Void(first->id, "twice").value());
  // Serial 1001 stays held by the void job.
  auto after_void = log->Reserve(Range("1001", "1001", 1), {}, false);
  ASSERT_TRUE(after_void);
  EXPECT_EQ(after_void->holders.size(), 1U);

  auto all = log->All();
  ASSERT_TRUE(all);
  ASSERT_EQ(all.value().size(), 3U);
  // The void record keeps both the reason given to Void and the hash from Confirm.
  EXPECT_EQ(all.value()[0].state, kVoid);
  EXPECT_EQ(all.value()[0].reason, "plates scrapped");
  EXPECT_EQ(all.value()[0].sha256, std::string(64, 'a'));
  EXPECT_EQ(all.value()[1].state, kFailed);
  EXPECT_EQ(all.value()[2].state, kReserved);
  // 1017 is one past 1016, the top of the reserved 1015 to 1016 job. The failed job's 1011 to 1020
  // does not count, or the answer would be 1021.
  EXPECT_EQ(log->NextSerial(*Range("1", "1", 1).Texts()).value(), std::optional<Serial>(1017));
}

// A station's log file keeps the bytes of a path as the system gave them: one
// that is not UTF-8 is copied, stored as the server takes text.
TEST(ServerJobLog, AStationJobWithAPathThatIsNotUtf8IsImported) {
  auto log = ServerJobLog::Open(TestServerUri(FreshTestDatabase()), Creation::IfMissing);
  ASSERT_TRUE(log) << log.error().detail;
  JobRecord station_job = Range("1", "5", 5);
  station_job.id = 7;
  // The path and the reason hold bytes that are not valid UTF-8.
  station_job.output_path = "/jobs/\xE9t\xE9.gc";
  station_job.reason = "\xFF";
  auto imported = log->Import({station_job}, false);
  ASSERT_TRUE(imported) << imported.error().detail;
  EXPECT_TRUE(imported.value().copied);
  const auto all = log->All().value();
  ASSERT_EQ(all.size(), 1U);
  // The server keeps the path as text, each such byte written as a backslash, an x and its two hex
  // digits.
  EXPECT_EQ(all[0].output_path, "/jobs/\\xE9t\\xE9.gc");
  // Importing the same station job again adds nothing: All still has one record.
  auto again = log->Import({station_job}, false);
  ASSERT_TRUE(again) << again.error().detail;
  EXPECT_EQ(log->All().value().size(), 1U) << "copied twice";
}

}  // namespace
}  // namespace serial_engraver::joblog
