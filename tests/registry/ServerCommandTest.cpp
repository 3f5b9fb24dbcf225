// The command line against a registry on the PostgreSQL test server: stations
// started together, a server that goes away, and a password that never leaves
// the connection.
#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "joblog/JobColumns.h"
#include "joblog/OpenRegistry.h"
#include "tests/support/FileText.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/ScratchFolderTest.h"
#include "tests/support/TestServer.h"

namespace serial_engraver {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadWhole;
using testing_support::RunCli;
using testing_support::ShellQuoted;

class ServerCommand : public testing_support::ScratchFolderTest {};

// Runs `runs` command lines at once, as if on as many stations, each with the
// same serials and registry, each into its own file; gives their exit statuses.
// Each asks for the registry to be made: of stations starting together on a new
// registry, one makes it.
std::vector<int> RunTogether(const fs::path& folder, const std::string& registry, int runs,
                             int round) {
  std::string script;
  for (int i = 0; i < runs; ++i) {
    const std::string n = std::to_string(round) + "-" + std::to_string(i);
    script += ShellQuoted(SERIAL_ENGRAVER_CLI_PATH) + " --start 5000 --count 20 --output " +
              ShellQuoted((folder / (n + ".gc")).string()) + " --log " + ShellQuoted(registry) +
              " --create-log 2>/dev/null; echo $? >" + ShellQuoted((folder / ("status" + n)).string()) +
              " &\n";
  }
  script += "wait\n";
  EXPECT_EQ(std::system(("sh -c " + ShellQuoted(script)).c_str()), 0);
  std::vector<int> statuses;
  for (int i = 0; i < runs; ++i) {
    const std::string n = std::to_string(round) + "-" + std::to_string(i);
    statuses.push_back(std::stoi(ReadWhole(folder / ("status" + n))));
    EXPECT_EQ(fs::exists(folder / (n + ".gc")), statuses.back() == 0) << n;
  }
  return statuses;
}

std::vector<joblog::JobRecord> Recorded(const std::string& registry) {
  auto opened = joblog::OpenRegistry(registry, joblog::Creation::Never);
  EXPECT_TRUE(opened) << (opened ? "" : opened.error().detail);
  return opened ? opened.value()->All().value() : std::vector<joblog::JobRecord>{};
}

TEST_F(ServerCommand, OfStationsStartingTogetherWithTheSameSerialsExactlyOneWrites) {
  constexpr int kStations = 8;
  for (int round = 0; round < 4; ++round) {
    const std::string registry = test_server::TestServerUri(test_server::FreshTestDatabase());
    const std::vector<int> statuses = RunTogether(folder_, registry, kStations, round);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 0), 1) << "round " << round;
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 2), kStations - 1) << "round " << round;
    const auto recorded = Recorded(registry);
    ASSERT_EQ(recorded.size(), 1U) << "round " << round;
    EXPECT_EQ(recorded[0].state, "written");
  }
}

TEST_F(ServerCommand, AServerThatStoppedRefusesTheNextJobNamingItAndWritesNothing) {
  // A server of this test's own, so that stopping it stops no other test.
  const std::string state = (folder_ / "server.state").string();
  const std::string script = ShellQuoted(SERIAL_ENGRAVER_TEST_SERVER_SCRIPT);
  ASSERT_EQ(std::system((script + " start " + ShellQuoted(state) + " >/dev/null").c_str()), 0);
  const std::string socket = ReadWhole(state).substr(0, ReadWhole(state).find('\n'));
  const std::string registry = "postgresql://registry_admin@/postgres?host=" + socket;
  const auto first = RunCli({"--start", "1", "--count", "2", "--output",
                             (folder_ / "first.gc").string(), "--log", registry, "--create-log"});
  EXPECT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(std::system((script + " stop " + ShellQuoted(state)).c_str()), 0);
  const auto second = RunCli({"--start", "3", "--count", "2", "--output",
                              (folder_ / "second.gc").string(), "--log", registry});
  EXPECT_EQ(second.status, 2);
  EXPECT_NE(second.err.find("on the server \"registry_admin@" + socket), std::string::npos)
      << second.err;
  EXPECT_NE(second.err.find("could not be reached"), std::string::npos) << second.err;
  EXPECT_FALSE(fs::exists(folder_ / "second.gc"));
  EXPECT_FALSE(fs::exists("postgresql:")) << "no file log made in the working folder";
}

TEST_F(ServerCommand, APasswordNeverReachesAnyOutputRowOrFile) {
  const std::string database = test_server::FreshTestDatabase();
  test_server::RunAsOwner(database, std::string("GRANT ALL ON DATABASE ") + database + " TO " +
                                        test_server::kPasswordUser);
  test_server::RunAsOwner(database, std::string("GRANT ALL ON SCHEMA public TO ") +
                                        test_server::kPasswordUser);
  const std::string secret = test_server::kTestPassword;
  const std::string registry = "postgresql://" + std::string(test_server::kPasswordUser) + "@/" +
                               database + "?host=" + test_server::TestServerFolder();
  const std::string given = "PGPASSWORD=" + ShellQuoted(secret);
  const std::string wrong = "PGPASSWORD=" + ShellQuoted("not-" + secret);
  const fs::path csv = folder_ / "jobs.csv";
  const std::vector<testing_support::ProcessResult> runs{
      RunCli({"--start", "1", "--count", "2", "--output", (folder_ / "a.gc").string(), "--log",
              registry, "--create-log"},
             given),
      RunCli({"--start", "2", "--count", "2", "--output", (folder_ / "b.gc").string(), "--log",
              registry},
             given),
      RunCli({"--void", "1", "--reason", "bent", "--log", registry}, given),
      RunCli({"--log-export", csv.string(), "--log", registry}, given),
      RunCli({"--log-export", "-", "--log", registry}, given),
      RunCli({"--start", "9", "--count", "1", "--output", (folder_ / "c.gc").string(), "--log",
              registry},
             wrong),
  };
  EXPECT_EQ(runs[0].status, 0) << runs[0].err;
  EXPECT_EQ(runs[1].status, 2) << "serial 2 is taken";
  EXPECT_EQ(runs[2].status, 0) << runs[2].err;
  EXPECT_EQ(runs[5].status, 2) << "a wrong password is refused";
  EXPECT_NE(runs[5].err.find("refused"), std::string::npos) << runs[5].err;
  for (const auto& run : runs) {
    EXPECT_EQ(run.out.find(secret), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find(secret), std::string::npos) << run.err;
  }
  for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
    if (entry.is_regular_file()) {
      EXPECT_EQ(ReadWhole(entry.path()).find(secret), std::string::npos) << entry.path();
    }
  }
  ::setenv("PGPASSWORD", secret.c_str(), 1);  // for this test's own look at the rows
  const auto recorded = Recorded(registry);
  ::unsetenv("PGPASSWORD");
  EXPECT_EQ(recorded.size(), 1U);
  for (const auto& record : recorded) {
    for (const auto& column : joblog::JobColumns()) {
      EXPECT_EQ(joblog::FieldText(column, record).find(secret), std::string::npos)
          << column.sql_name;
    }
  }
}

// Another station holding the registry's lock past the wait: the job is told of
// the wait after a second, then refused as for a file log another program keeps
// locked, with nothing written.
TEST_F(ServerCommand, ALockHeldPastTheWaitRefusesTheJobAfterSayingItWaits) {
  const std::string database = test_server::FreshTestDatabase();
  const std::string registry = test_server::TestServerUri(database);
  ASSERT_EQ(RunCli({"--start", "1", "--count", "1", "--output", (folder_ / "a.gc").string(),
                    "--log", registry, "--create-log"})
                .status,
            0);
  PGconn* station = PQconnectdb(registry.c_str());
  PQclear(PQexec(station, "BEGIN; SELECT pg_advisory_xact_lock(5147243950211)"));
  const auto began = std::chrono::steady_clock::now();
  const auto run = RunCli({"--start", "2", "--count", "1", "--output",
                           (folder_ / "b.gc").string(), "--log", registry});
  const auto waited = std::chrono::steady_clock::now() - began;
  PQfinish(station);
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_NE(run.err.find("waiting for"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("kept the log locked"), std::string::npos) << run.err;
  EXPECT_GE(waited, std::chrono::seconds(15));
  EXPECT_FALSE(fs::exists(folder_ / "b.gc"));
  EXPECT_EQ(Recorded(registry).size(), 1U);
}

// An address that holds a password, read by libpq or not, is refused by every
// command before anything is written, and neither the password nor the address
// is repeated; a readable one points at the places a password belongs.
TEST_F(ServerCommand, AnAddressWithAPasswordIsRefusedWithoutShowingIt) {
  const std::string host = "?host=" + test_server::TestServerFolder();
  const std::string secret = "Sekr3t";
  const std::vector<std::pair<std::string, bool>> addresses{
      {"postgresql://station:" + secret + "%zzPass@host/db", false},
      {"postgresql://station:" + secret + "Pass@[::1/db", false},
      {"postgresql://station:" + secret + "Pass@[]/db", false},
      {"postgresql://station@host/db?password=" + secret + "%zz", false},
      {"postgresql://station:" + secret + "@/db" + host, true},
      {"postgresql://station@/db" + host + "&password=" + secret, true},
  };
  const fs::path station = folder_ / "station.sqlite";
  for (const auto& [address, readable] : addresses) {
    const std::vector<std::vector<std::string>> commands{
        {"--start", "1", "--count", "2", "--output", (folder_ / "a.gc").string(), "--log", address},
        {"--log-export", "-", "--log", address},
        {"--void", "1", "--reason", "bent", "--log", address},
        {"--log-import", station.string(), "--log", address},
    };
    for (const auto& command : commands) {
      SCOPED_TRACE(command[0] + " with " + address);
      const auto run = RunCli(command);
      EXPECT_EQ(run.status, 2) << run.err;
      EXPECT_EQ(run.out.find(secret), std::string::npos) << run.out;
      EXPECT_EQ(run.err.find(secret), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(readable ? "~/.pgpass" : "cannot be read"), std::string::npos)
          << "explained: " << run.err;
    }
  }
  EXPECT_FALSE(fs::exists(folder_ / "a.gc"));
  EXPECT_FALSE(fs::exists(station));
}

TEST_F(ServerCommand, AnAddressThatNamesNoDatabaseIsToldSo) {
  for (const std::string address : {"postgresql://", "postgresql://station@db.shop.lan/"}) {
    const auto result = RunCli({"--start", "1", "--count", "2", "--output",
                                (folder_ / "a.gc").string(), "--log", address});
    EXPECT_EQ(result.status, 2) << address;
    EXPECT_NE(result.err.find("names no database"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("file name is empty"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(folder_ / "a.gc"));
  }
}

// A station pointed at a database without the registry (the wrong one, say) is
// refused by every command, and nothing is made there, until --create-log.
TEST_F(ServerCommand, ADatabaseWithoutTheRegistryIsRefusedUntilItIsMadeOnPurpose) {
  const std::string registry = test_server::TestServerUri(test_server::FreshTestDatabase());
  const std::string job_file = (folder_ / "a.gc").string();
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--start", "1", "--count", "2", "--output", job_file, "--log", registry},
           {"--start", "1", "--count", "2", "--output", job_file, "--log", registry, "--no-log"},
           {"--log-export", "-", "--log", registry},
           {"--void", "1", "--reason", "x", "--log", registry},
           {"--release", "1", "--reason", "x", "--log", registry}}) {
    const auto result = RunCli(args);
    EXPECT_EQ(result.status, 2) << args[0] << ": " << result.err;
    EXPECT_NE(result.err.find("has no registry tables"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "") << args[0];
    EXPECT_FALSE(fs::exists(job_file));
    auto reader = joblog::OpenRegistry(registry, joblog::Creation::Never);
    ASSERT_TRUE(reader) << reader.error().detail;
    EXPECT_FALSE(reader.value()->exists()) << args[0] << " made the registry";
  }
  const auto made = RunCli({"--start", "1", "--count", "2", "--output", job_file, "--log",
                            registry, "--create-log"});
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_NE(made.err.find("made a new, empty job log"), std::string::npos) << made.err;
  EXPECT_EQ(Recorded(registry).size(), 1U);
}

}  // namespace
}  // namespace serial_engraver
