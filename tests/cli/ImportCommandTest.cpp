// --log-import against the registry's test server: a station's job log file
// copied into the registry with every job's record, all or none; jobs whose
// numbers other jobs hold refused (or copied as agreed repeats with
// --allow-repeat); an import run again copying nothing twice; the station's file
// never changed; a password in the server's address never written anywhere.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "joblog/JobLog.h"
#include "joblog/ServerAddress.h"
#include "joblog/ServerJobLog.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/FileText.h"
#include "tests/support/SampleRecord.h"
#include "tests/support/ScratchFolderTest.h"
#include "tests/support/TestServer.h"

namespace serial_engraver {
namespace {

using joblog::Creation;
using joblog::JobRecord;
using testing_support::ReadWhole;
using testing_support::RunCli;

// A job of the station's log as it ended: its range, state and reason.
struct StationJob {
  // Text of the job's first serial; Range copies it into the record unchanged, so "1001" is kept
  // as text and not read as a number.
  const char* first;
  const char* last;
  // Number of plates the record claims. It is not checked against the range: Record passes it
  // straight to Range.
  std::int64_t plates;
  // Compared against joblog::kReserved, kFailed and kVoid in Record. Any other value, such as
  // joblog::kWritten, leaves the job confirmed.
  std::string_view state;
  // Passed to MarkFailed or Void only. For written and reserved jobs it is unused, so the empty
  // default is fine there.
  const char* reason = "";
  // Third argument of Reserve. It lets the station's own log take a range that one of its earlier
  // jobs already holds, as file job 3 of the clash test does with 1008 inside 1004 to 1010.
  bool agreed_repeat = false;
};

// Every field but the range and plate count keeps what joblog::SampleRecord gives. That is why the
// first test can compare digest, user, host and format between file and registry without setting
// them.
JobRecord Range(const char* first, const char* last, std::int64_t plates) {
  JobRecord record = joblog::SampleRecord();
  record.first_serial = first;
  record.last_serial = last;
  record.plate_count = plates;
  return record;
}

// Every column of every registry row as one text, as the server spells them.
std::string EveryRowAsText(const std::string& database) {
  // Connects to the same per-test database the registry uses. A failed connection shows up as a
  // failed query below and gives an empty text.
  PGconn* connection = PQconnectdb(test_server::TestServerUri(database).c_str());
  // string_agg over zero rows is NULL, and coalesce turns that into an empty text. j::text is the
  // server's own spelling of the whole row, so every column is searched.
  PGresult* result =
      PQexec(connection, "SELECT coalesce(string_agg(j::text, '\n' ORDER BY id), '') FROM "
                         "serial_engraver.jobs AS j");
  // Any failed query also yields "". The password test therefore also looks for "1001", so an
  // empty text cannot pass that test on its own.
  std::string rows = PQresultStatus(result) == PGRES_TUPLES_OK ? PQgetvalue(result, 0, 0) : "";
  PQclear(result);
  PQfinish(connection);
  return rows;
}

// Each test gets a scratch folder from ScratchFolderTest and a database of its own on the test
// server. Registry numbers therefore start at 1, which the expected "registry job 1" lines rely
// on.
class ImportCommand : public testing_support::ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    // A fresh database per test keeps one test's jobs from clashing with another's.
    database_ = test_server::FreshTestDatabase();
    uri_ = test_server::TestServerUri(database_);
    // Path of the station's SQLite log. Record makes it on first use and appends on later calls.
    station_ = folder_ / "station.sqlite";
    // The registry is made on purpose before anything is copied into it.
    auto made = joblog::ServerJobLog::Open(uri_, Creation::IfMissing);
    ASSERT_TRUE(made) << made.error().detail;
  }

  // Adds the jobs to the station's log file, as its own runs recorded them.
  void Record(const std::vector<StationJob>& jobs) {
    // IfMissing makes the file only the first time. Later Record calls append to the same file, so
    // file job numbers keep rising, as the third run in the repeat test expects.
    auto log = joblog::JobLog::Open(station_, Creation::IfMissing);
    ASSERT_TRUE(log) << log.error().detail;
    for (const StationJob& job : jobs) {
      JobRecord record = Range(job.first, job.last, job.plates);
      // A reservation is the first step for every state. Failed, written and void jobs are all
      // reserved before they move on.
      auto reserved = log->Reserve(record, {}, job.agreed_repeat);
      ASSERT_TRUE(reserved) << reserved.error().detail;
      // An id of 0 or less means the station's own log would not reserve the range. The message
      // then names the serial so the test data can be corrected.
      ASSERT_GT(reserved->id, 0) << job.first << " is held in the station's own log";
      // Reserved jobs stop here, left held but not confirmed.
      if (job.state == joblog::kReserved) {
        continue;
      }
      if (job.state == joblog::kFailed) {
        // MarkFailed, Confirm and Void report trouble through their return value. A false value
        // here means no error.
        ASSERT_FALSE(log->MarkFailed(reserved->id, job.reason, joblog::kFailed));
        continue;
      }
      // A void job is confirmed first and only then voided, so it passes through the written state
      // just as a real run would.
      ASSERT_FALSE(log->Confirm(reserved->id, record));
      if (job.state == joblog::kVoid) {
        // Void gives a result holding a flag; value() is expected to be true when the job was
        // changed.
        ASSERT_TRUE(log->Void(reserved->id, job.reason).value());
      }
    }
  }

  std::vector<JobRecord> RegistryJobs() {
    // Creation::Never so that a registry which vanished is reported and not quietly made again.
    auto registry = joblog::ServerJobLog::Open(uri_, Creation::Never);
    EXPECT_TRUE(registry) << registry.error().detail;
    // On a failed open the EXPECT above records the failure. An empty vector is returned so that
    // callers' size checks fail instead of crashing.
    return registry ? registry->All().value() : std::vector<JobRecord>{};
  }

  testing_support::ProcessResult Import(const std::vector<std::string>& more = {}) {
    // Builds --log-import FILE --log URI. Extra options from the caller go after these, so tests
    // add --allow-repeat or --result json.
    std::vector<std::string> args{"--log-import", station_.string(), "--log", uri_};
    args.insert(args.end(), more.begin(), more.end());
    return RunCli(args);
  }

  std::string database_;
  std::string uri_;
  std::filesystem::path station_;
};

TEST_F(ImportCommand, IntoAnEmptyRegistryEveryJobIsCopiedWithItsStateAndTheFileIsLeftAsItWas) {
  // One job in each state: written, void, failed and reserved. This checks that every state is
  // copied.
  Record({{"1001", "1010", 10, joblog::kWritten},
          {"1011", "1012", 2, joblog::kVoid, "plates dropped"},
          {"1013", "1014", 2, joblog::kFailed, "disk full"},
          {"1015", "1015", 1, joblog::kReserved}});
  auto station = joblog::JobLog::Open(station_, Creation::Never);
  ASSERT_TRUE(station);
  // Read before the import so the copies can be compared field by field with what the file held.
  const std::vector<JobRecord> file_jobs = station->All().value();
  // Raw bytes of the file, compared after the import to show it was only read.
  const std::string before = ReadWhole(station_);

  const auto run = Import();
  EXPECT_EQ(run.status, 0) << run.err;
  // With an empty registry, file job N becomes registry job N, one line each on standard output.
  EXPECT_EQ(run.out,
            "file job 1 is registry job 1\nfile job 2 is registry job 2\n"
            "file job 3 is registry job 3\nfile job 4 is registry job 4\n");
  // The count goes to standard error, keeping standard output to the mapping lines.
  EXPECT_NE(run.err.find("copied 4 jobs"), std::string::npos) << run.err;
  EXPECT_EQ(ReadWhole(station_), before);

  const std::vector<JobRecord> copied = RegistryJobs();
  ASSERT_EQ(copied.size(), file_jobs.size());
  for (std::size_t i = 0; i < copied.size(); ++i) {
    JobRecord expected = file_jobs[i];
    expected.id = copied[i].id;  // the registry numbers its jobs
    EXPECT_EQ(copied[i].state, expected.state) << i;
    EXPECT_EQ(copied[i].reason, expected.reason) << i;
    EXPECT_EQ(copied[i].time, expected.time) << i;
    EXPECT_EQ(copied[i].first_serial, expected.first_serial) << i;
    EXPECT_EQ(copied[i].last_serial, expected.last_serial) << i;
    EXPECT_EQ(copied[i].sha256, expected.sha256) << i;
    EXPECT_EQ(copied[i].output_path, expected.output_path) << i;
    EXPECT_EQ(copied[i].user, expected.user) << i;
    EXPECT_EQ(copied[i].host, expected.host) << i;
    EXPECT_EQ(copied[i].serial_format, expected.serial_format) << i;
  }

  // The copied jobs guard their numbers on the server as its own jobs do; the
  // failed job holds none.
  auto registry = joblog::ServerJobLog::Open(uri_, Creation::Never);
  ASSERT_TRUE(registry);
  // 1005 lies in the written job 1001 to 1010, 1012 in the void job, and 1015 is the reserved job,
  // so written, void and reserved copies each hold their numbers once.
  for (const char* taken : {"1005", "1012", "1015"}) {
    EXPECT_EQ(registry->Holding(taken).value().size(), 1U) << taken;
  }
  EXPECT_TRUE(registry->Holding("1013").value().empty());
}

TEST_F(ImportCommand, JobsWhoseNumbersOtherJobsHoldAreNamedAndNothingIsCopiedUnlessRepeatsAreAllowed) {
  {
    // The other station's job is written straight to the server, so it is registry job 1 before
    // any import.
    auto registry = joblog::ServerJobLog::Open(uri_, Creation::IfMissing);
    ASSERT_TRUE(registry) << registry.error().detail;
    JobRecord other_station = Range("1005", "1006", 2);
    other_station.host = "other-station";
    auto reserved = registry->Reserve(other_station, {}, false);
    ASSERT_TRUE(reserved);
    ASSERT_FALSE(registry->Confirm(reserved->id, other_station));
  }
  // File job 2 repeats the registry's job; file job 3 is the station's own agreed
  // repeat of file job 2; file job 4 repeats nothing.
  Record({{"1001", "1003", 3, joblog::kWritten},
          {"1004", "1010", 7, joblog::kWritten},
          {"1008", "1008", 1, joblog::kWritten, "", true},
          {"2001", "2002", 2, joblog::kWritten}});

  // Without --allow-repeat any clash refuses the whole import.
  const auto refused = Import();
  EXPECT_EQ(refused.status, 2) << refused.err;
  EXPECT_EQ(refused.out, "");
  // File job 2 clashes with the registry's 1005 to 1006 and also with file job 3's 1008. That
  // makes two jobs named; file jobs 1 and 4 overlap nothing and must not be listed.
  for (const char* named : {"2 jobs of", "file job 2: 1004 to 1010", "registry job 1: 1005 to 1006",
                            "file job 3: 1008", "file job 2: 1004 to 1010", "Nothing was copied",
                            "--allow-repeat"}) {
    EXPECT_NE(refused.err.find(named), std::string::npos) << named << "\n" << refused.err;
  }
  EXPECT_EQ(refused.err.find("file job 1:"), std::string::npos) << refused.err;
  EXPECT_EQ(refused.err.find("file job 4:"), std::string::npos) << refused.err;
  // Only the other station's job is there: a refused import copies none of the file's jobs.
  EXPECT_EQ(RegistryJobs().size(), 1U);

  const auto allowed = Import({"--allow-repeat"});
  EXPECT_EQ(allowed.status, 0) << allowed.err;
  EXPECT_NE(allowed.err.find("Copying them as agreed repeats"), std::string::npos) << allowed.err;
  // The server's numbers are not dense (a refused import used some), but rise.
  const std::vector<JobRecord> registry = RegistryJobs();
  // The other station's job plus the four file jobs.
  ASSERT_EQ(registry.size(), 5U);
  // Index 0 is the other station's job, so file job k sits at index k of the registry list.
  const auto number = [&registry](std::size_t i) { return std::to_string(registry[i].id); };
  EXPECT_EQ(allowed.out, "file job 1 is registry job " + number(1) + "\nfile job 2 is registry job " +
                             number(2) + " (an agreed repeat)\nfile job 3 is registry job " +
                             number(3) + " (an agreed repeat)\nfile job 4 is registry job " +
                             number(4) + "\n");
  // Order is kept: file job 2 (1004 to 1010) is followed by file job 3 (1008).
  EXPECT_EQ(registry[2].first_serial, "1004");
  EXPECT_EQ(registry[3].first_serial, "1008");
}

TEST_F(ImportCommand, AnImportRunAgainCopiesOnlyTheJobsTheFirstDidNot) {
  // The failed job is also copied and remembered, so the second run finds both.
  Record({{"1001", "1010", 10, joblog::kWritten}, {"1011", "1011", 1, joblog::kFailed, "no disk"}});
  const auto first = Import();
  ASSERT_EQ(first.status, 0) << first.err;

  const auto again = Import();
  EXPECT_EQ(again.status, 0) << again.err;
  // The same registry numbers are given again, marked copied before, and nothing is added.
  EXPECT_EQ(again.out,
            "file job 1 is registry job 1 (copied before)\n"
            "file job 2 is registry job 2 (copied before)\n");
  EXPECT_NE(again.err.find("copied 0 jobs"), std::string::npos) << again.err;
  EXPECT_EQ(RegistryJobs().size(), 2U);

  // The station went on recording before it moved to the registry: the third run
  // copies its new job alone.
  Record({{"1012", "1020", 9, joblog::kWritten}});
  const auto third = Import();
  EXPECT_EQ(third.status, 0) << third.err;
  EXPECT_NE(third.out.find("file job 3 is registry job 3\n"), std::string::npos) << third.out;
  EXPECT_EQ(RegistryJobs().size(), 3U);
}

// --result json: the answer lists where every job went, in place of the lines on
// standard output, and a refusal for clashes names the file's jobs that clash.
TEST_F(ImportCommand, TheJsonAnswerListsWhereEveryJobWentAndWhichJobsClash) {
  Record({{"1001", "1010", 10, joblog::kWritten}, {"1011", "1011", 1, joblog::kFailed, "no disk"}});
  const auto first = Import({"--result", "json"});
  ASSERT_EQ(first.status, 0) << first.err;
  // The answer is one line of JSON, which makes it easy for a script to read.
  ASSERT_EQ(std::count(first.out.begin(), first.out.end(), '\n'), 1) << first.out;
  const nlohmann::json answer = nlohmann::json::parse(first.out);
  EXPECT_EQ(answer.at("outcome"), "imported");
  // The log is named as joblog::Describe spells the address, the same text the messages use.
  EXPECT_EQ(answer.at("log"), joblog::Describe(uri_));
  EXPECT_EQ(answer.at("file"), station_.string());
  EXPECT_EQ(answer.at("copied"), 2);
  const std::vector<JobRecord> registry = RegistryJobs();
  ASSERT_EQ(answer.at("jobs").size(), 2U);
  ASSERT_EQ(registry.size(), 2U);
  for (std::size_t i = 0; i < 2; ++i) {
    const nlohmann::json& job = answer.at("jobs")[i];
    // file_job counts from 1 while i counts from 0.
    EXPECT_EQ(job.at("file_job"), i + 1);
    // The registry's own ids, which need not equal the file's numbers.
    EXPECT_EQ(job.at("registry_job"), registry[i].id);
    EXPECT_EQ(job.at("state"), registry[i].state);
    EXPECT_EQ(job.at("copied_before"), false);
  }
  const auto again = Import({"--result", "json"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(nlohmann::json::parse(again.out).at("copied"), 0);
  // On the second run every job is reported as copied before, and copied is 0.
  EXPECT_EQ(nlohmann::json::parse(again.out).at("jobs")[0].at("copied_before"), true);

  // Another station engraved 3001, which this station's next job engraves again.
  {
    auto shared = joblog::ServerJobLog::Open(uri_, Creation::Never);
    ASSERT_TRUE(shared) << shared.error().detail;
    JobRecord other_station = Range("3001", "3001", 1);
    other_station.host = "other-station";
    // The other station's 3001 is written to the registry directly, so the station's next job
    // clashes.
    auto reserved = shared->Reserve(other_station, {}, false);
    ASSERT_TRUE(reserved);
    ASSERT_FALSE(shared->Confirm(reserved->id, other_station));
  }
  Record({{"3001", "3001", 1, joblog::kWritten}});
  const auto clash = Import({"--result", "json"});
  EXPECT_EQ(clash.status, 2) << clash.err;
  const nlohmann::json refused = nlohmann::json::parse(clash.out);
  EXPECT_EQ(refused.at("outcome"), "refused");
  EXPECT_EQ(refused.at("problem"), "ImportClash");
  // Only file job 3 is listed. Jobs 1 and 2 were copied before and hold other numbers.
  EXPECT_EQ(refused.at("clashing_jobs"), nlohmann::json::array({3}));
  // The message's count matches clashing_jobs: one job.
  EXPECT_TRUE(refused.at("message").get<std::string>().starts_with("1 job of the job log"))
      << refused.at("message");
}

// A station job copied while reserved, then confirmed or voided at the station:
// the next import carries its new state over, and copies nothing twice.
TEST_F(ImportCommand, AJobCopiedBeforeTakesTheStateItMovedOnToAtTheStation) {
  // Jobs 1 and 3 are left reserved so the station can change them after the first import.
  Record({{"1001", "1010", 10, joblog::kReserved},
          {"1011", "1012", 2, joblog::kWritten},
          {"1013", "1013", 1, joblog::kReserved}});
  const auto first = Import();
  ASSERT_EQ(first.status, 0) << first.err;
  {
    auto log = joblog::JobLog::Open(station_, Creation::IfMissing);
    ASSERT_TRUE(log) << log.error().detail;
    JobRecord written = Range("1001", "1010", 10);
    written.sha256 = std::string(64, 'd');
    written.time = "2026-05-04T13:02:11Z";
    // File ids 1, 2 and 3 match the order Record used on this fresh file. Job 1 is confirmed with
    // a new digest and time, which the registry must take up.
    ASSERT_FALSE(log->Confirm(1, written));
    // Job 2 was written; voiding it now tests the move from written to void.
    ASSERT_TRUE(log->Void(2, "bent").value());
    ASSERT_FALSE(log->MarkFailed(3, "not written: disk full", joblog::kFailed));
  }
  const auto again = Import();
  EXPECT_EQ(again.status, 0) << again.err;
  // Each copied job's new state is named after "now". Jobs keep their registry numbers.
  EXPECT_EQ(again.out,
            "file job 1 is registry job 1 (copied before, now written)\n"
            "file job 2 is registry job 2 (copied before, now void)\n"
            "file job 3 is registry job 3 (copied before, now failed)\n");
  std::vector<JobRecord> copied = RegistryJobs();
  ASSERT_EQ(copied.size(), 3U) << "nothing copied twice";
  EXPECT_EQ(copied[0].state, joblog::kWritten);
  // The digest and time given at confirmation replace what was copied while the job was reserved.
  EXPECT_EQ(copied[0].sha256, std::string(64, 'd'));
  EXPECT_EQ(copied[0].time, "2026-05-04T13:02:11Z");
  EXPECT_EQ(copied[1].state, joblog::kVoid);
  EXPECT_EQ(copied[1].reason, "bent");
  EXPECT_EQ(copied[2].state, joblog::kFailed);

  const auto third = Import();
  EXPECT_EQ(third.status, 0) << third.err;
  // With no changes left, the plain "copied before" form returns.
  EXPECT_EQ(third.out,
            "file job 1 is registry job 1 (copied before)\n"
            "file job 2 is registry job 2 (copied before)\n"
            "file job 3 is registry job 3 (copied before)\n");
  EXPECT_EQ(RegistryJobs().size(), 3U);
  // The station's later jobs go on being checked against the registry's copies.
  Record({{"1014", "1014", 1, joblog::kWritten}});
  const auto fourth = Import();
  EXPECT_EQ(fourth.status, 0) << fourth.err;
  EXPECT_NE(fourth.out.find("file job 4 is registry job 4\n"), std::string::npos) << fourth.out;
}

// A station's file made anew numbers its jobs from 1 again: its job 1 is not
// the job 1 copied before, and is never taken for it.
TEST_F(ImportCommand, ANewFileWhoseNumbersWereCopiedBeforeIsRefused) {
  Record({{"1001", "1010", 10, joblog::kWritten}});
  ASSERT_EQ(Import().status, 0);
  // The -wal and -shm side files are removed too. Otherwise SQLite could join stale frames to the
  // new file.
  std::filesystem::remove(station_);
  std::filesystem::remove(station_.string() + "-wal");
  std::filesystem::remove(station_.string() + "-shm");
  // The new file's job 1 is 2001 to 2005, not the 1001 to 1010 copied from file job 1.
  Record({{"2001", "2005", 5, joblog::kWritten}});
  const auto run = Import();
  // Only a failure is required; the exact status is not pinned here.
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("not the job log file imported then"), std::string::npos) << run.err;
  const std::vector<JobRecord> copied = RegistryJobs();
  ASSERT_EQ(copied.size(), 1U) << "nothing copied";
  EXPECT_EQ(copied[0].first_serial, "1001");
}

TEST_F(ImportCommand, APasswordInTheServersAddressIsWrittenNowhere) {
  // Hands the database to the password user so that user can make the registry schema.
  test_server::RunAsOwner("postgres", "ALTER DATABASE " + database_ + " OWNER TO " +
                                      test_server::kPasswordUser);
  // The registry made by that user, with the first import.
  test_server::RunAsOwner(database_, "DROP SCHEMA serial_engraver CASCADE");
  const std::string folder = test_server::TestServerFolder();
  // Address without a password. The host parameter points libpq at the test server's socket
  // folder.
  const std::string server = std::string("postgresql://") + test_server::kPasswordUser + "@/" +
                             database_ + "?host=" + folder;
  const std::string with_password = std::string("postgresql://") + test_server::kPasswordUser + ":" +
                                    test_server::kTestPassword + "@/" + database_ + "?host=" + folder;
  // The second argument of RunCli is put before the command in the shell, so this sets PGPASSWORD
  // for that one run.
  const std::string password =
      "PGPASSWORD=" + testing_support::ShellQuoted(test_server::kTestPassword);
  // Job 2's 1005 is an agreed repeat at the station but clashes with job 1, so the first run is
  // refused unless repeats are allowed.
  Record({{"1001", "1010", 10, joblog::kWritten}, {"1005", "1005", 1, joblog::kWritten, "", true}});

  // Runs are refused for a repeat, succeed with --allow-repeat, fail on a missing file, fail with
  // an address given as the file, and fail with the password in --log. The second run has no
  // --create-log, so the registry already exists when it runs.
  const std::vector<std::pair<int, testing_support::ProcessResult>> runs{
      {2, RunCli({"--log-import", station_.string(), "--log", server, "--create-log"},
                  password)},  // a repeat
      {0, RunCli({"--log-import", station_.string(), "--log", server, "--allow-repeat"}, password)},
      {1, RunCli({"--log-import", (folder_ / "none.sqlite").string(), "--log", server}, password)},
      {2, RunCli({"--log-import", with_password, "--log", server}, password)},
      {2, RunCli({"--log-import", station_.string(), "--log", with_password})},
  };
  // Whatever the outcome, neither output stream may carry the password.
  for (const auto& [status, run] : runs) {
    EXPECT_EQ(run.status, status) << run.err;
    EXPECT_EQ(run.out.find(test_server::kTestPassword), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find(test_server::kTestPassword), std::string::npos) << run.err;
  }
  // The server is still named in messages by user and @, with the password removed.
  EXPECT_NE(runs[1].second.err.find(std::string(test_server::kPasswordUser) + "@"), std::string::npos)
      << "the server is named, without its password: " << runs[1].second.err;
  // The answer for a script names the server as the messages do.
  const auto answered = RunCli({"--log-import", station_.string(), "--log", server, "--allow-repeat",
                                "--result", "json"},
                               password);
  EXPECT_EQ(answered.status, 0) << answered.err;
  EXPECT_EQ(answered.out.find(test_server::kTestPassword), std::string::npos) << answered.out;
  EXPECT_EQ(nlohmann::json::parse(answered.out).at("log"), joblog::Describe(server));
  // The password must not reach the stored rows either, not only the outputs.
  const std::string rows = EveryRowAsText(database_);
  EXPECT_NE(rows.find("1001"), std::string::npos) << "the jobs were copied";
  EXPECT_EQ(rows.find(test_server::kTestPassword), std::string::npos) << rows;
}

// An import that cannot be done is refused before the server is written, and
// the file named is never made.
TEST_F(ImportCommand, AnImportThatCannotBeDoneIsRefusedAndChangesNothing) {
  struct Case {
    const char* name;
    // The placeholders are replaced in the loop below with the station file and the registry
    // address.
    std::vector<std::string> args;  // {station} and {uri} filled in
    int status;
    const char* says;
  };
  const std::string missing = (folder_ / "missing.sqlite").string();
  const std::string file_log = (folder_ / "registry.sqlite").string();
  // A file path or no --log at all is refused for the target, a server address is refused as the
  // source, a missing file gives status 1, and a job option is refused alongside --log-import.
  const std::vector<Case> cases{
      {"into a file log", {"--log-import", "{station}", "--log", file_log}, 2,
       "give --log with its address"},
      {"into the default log", {"--log-import", "{station}"}, 2, "give --log with its address"},
      {"from a server", {"--log-import", "{uri}", "--log", "{uri}"}, 2, "not a server's address"},
      {"from a missing file", {"--log-import", missing, "--log", "{uri}"}, 1, "no such file"},
      {"with a job option", {"--log-import", "{station}", "--log", "{uri}", "--start", "5"}, 2,
       "--start cannot go with it"},
  };
  // The station file is valid, so each case is refused only for the fault it names.
  Record({{"1001", "1002", 2, joblog::kWritten}});
  for (const Case& c : cases) {
    std::vector<std::string> args;
    for (const std::string& arg : c.args) {
      // Nested conditionals swap each placeholder and keep every other argument as written.
      args.push_back(arg == "{station}" ? station_.string() : arg == "{uri}" ? uri_ : arg);
    }
    const auto run = RunCli(args);
    EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.name << "\n" << run.err;
    EXPECT_EQ(run.out, "") << c.name;
  }
  // Neither path was made by a refused run, and the registry got no jobs.
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_FALSE(std::filesystem::exists(file_log));
  EXPECT_TRUE(RegistryJobs().empty());
}

}  // namespace
}  // namespace serial_engraver

namespace serial_engraver {
namespace {

TEST_F(ImportCommand, AListedJobIsCopiedWithItsTextsAndGuardsThemOnTheServer) {
  const std::filesystem::path list = folder_ / "serials.txt";
  // Three texts, one with a space and one with a hyphen, engraved in this order.
  std::ofstream(list) << "LOT A\nLOT-B\n1005\n";
  // The listed job is written through the real command line into the station's file log, which
  // --create-log makes.
  const auto listed = RunCli({"--serials", list.string(), "--output",
                              (folder_ / "listed.gc").string(), "--log", station_.string(),
                              "--create-log"});
  ASSERT_EQ(listed.status, 0) << listed.err;
  const auto run = Import();
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<JobRecord> jobs = RegistryJobs();
  ASSERT_EQ(jobs.size(), 1U);
  // The job's range runs from its first text to its last, not numerically.
  EXPECT_EQ(jobs[0].first_serial, "LOT A");
  EXPECT_EQ(jobs[0].last_serial, "1005");
  EXPECT_EQ(jobs[0].texts, (std::vector<std::string>{"LOT A", "LOT-B", "1005"}))
      << "as engraved, in order";
  const std::filesystem::path counted = folder_ / "counted.gc";
  // A counted job from 1000 covers ten numbers, including 1005. That number is held on the server
  // by the imported listed job, so the run is refused with status 2.
  const auto over = RunCli({"--start", "1000", "--count", "10", "--output", counted.string(),
                            "--log", uri_});
  EXPECT_EQ(over.status, 2);
  EXPECT_NE(over.err.find("serial 1005 was engraved before"), std::string::npos) << over.err;
  auto registry = joblog::ServerJobLog::Open(uri_, Creation::Never);
  ASSERT_TRUE(registry);
  // The lookup without the space still finds the job holding "LOT A". The registry compares texts
  // in a form that ignores such spacing.
  EXPECT_EQ(registry->Holding("LOTA").value().size(), 1U) << "read as a person reads it";
}

}  // namespace
}  // namespace serial_engraver

namespace serial_engraver {
namespace {

// Plates made void on their own at the station are void in the registry's copy,
// with their reason and time; a plate made void after an import is carried by
// the next, and those carried before stay as they were.
TEST_F(ImportCommand, PlatesMadeVoidAtTheStationAreVoidInTheRegistryToo) {
  Record({{"1001", "1005", 5, joblog::kWritten}, {"1006", "1007", 2, joblog::kWritten}});
  // Voids chosen plates of a station job through the real command line, with a reason holding a
  // comma.
  const auto void_plates = [this](const char* job, const char* plates) {
    const auto run = RunCli({"--void", job, "--plates", plates, "--reason", "cracked, bent",
                             "--log", station_.string()});
    ASSERT_EQ(run.status, 0) << run.err;
  };
  // Plates 2 and 4 of job 1 are voided before the first import.
  void_plates("1", "2,4");
  ASSERT_EQ(Import().status, 0);
  // Plate 1 of job 2 is voided after it, so only the second import can carry it over.
  void_plates("2", "1");
  const auto again = Import();
  ASSERT_EQ(again.status, 0) << again.err;

  auto registry = joblog::ServerJobLog::Open(uri_, Creation::Never);
  ASSERT_TRUE(registry);
  // std::nullopt asks for voided plates of every job.
  const auto voided = registry->VoidedPlates(std::nullopt);
  ASSERT_TRUE(voided) << voided.error().detail;
  std::vector<std::pair<std::int64_t, std::int64_t>> plates;
  for (const joblog::PlateVoid& plate : voided.value()) {
    plates.emplace_back(plate.job, plate.plate);
    EXPECT_EQ(plate.reason, "cracked, bent");
    EXPECT_FALSE(plate.time.empty());
  }
  // Each voided plate appears exactly once, ordered by job then plate. Job 1's plates were not
  // copied a second time by the second import.
  EXPECT_EQ(plates, (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 2}, {1, 4}, {2, 1}}));
}

}  // namespace
}  // namespace serial_engraver
