// The job log through the real command line: jobs recorded after the file is
// written, serials engraved before refused, the export, many processes at once,
// and a log that cannot be used (the program is still written, the log left alone).
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ProcessRunner.h"
#include "cli/CommandLine.h"
#include "joblog/FileDigest.h"
#include "joblog/JobLog.h"
#include "tests/support/DamagedLog.h"
#include "tests/support/ScratchFolderTest.h"

namespace serial_engraver {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadWhole;
using testing_support::RunCli;

// Logs live under folder_/log, which does not exist until a command makes it. Several tests check
// that the folder is still absent.
class JobLogCommand : public testing_support::ScratchFolderTest {
 protected:
  [[nodiscard]] fs::path LogFile() const { return folder_ / "log" / "jobs.sqlite"; }

  // A job into folder_/<file> with the log in the scratch folder, made by the
  // first job that names it.
  testing_support::ProcessResult Job(const std::string& start, const std::string& count,
                                     const std::string& file, std::vector<std::string> more = {}) {
    std::vector<std::string> args{"--start",  start, "--count",          count,
                                  "--output", (folder_ / file).string(), "--log",
                                  LogFile().string(), "--create-log"};
    args.insert(args.end(), more.begin(), more.end());
    return RunCli(args);
  }

  std::vector<joblog::JobRecord> Logged() {
    // Creation::Never so that reading the log for a check never makes one.
    auto log = joblog::JobLog::Open(LogFile(), joblog::Creation::Never);
    EXPECT_TRUE(log.ok());
    auto all = log->All();
    EXPECT_TRUE(all.ok());
    return all.value();
  }
};

// One step of a case: a job, what it exits with and says, and whether its file is there after.
struct Step {
  std::string start;
  std::string count;
  std::string file;
  std::vector<std::string> more;
  int status;
  std::vector<std::string> said;  // parts of standard error
  // Whether folder_/file exists after the step; a refused job must leave no file.
  bool written;
};

struct LogCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> logged;  // "first-last" of every record, oldest first
  // Gives GoogleTest the case name to print in failures in place of the struct's bytes.
  friend void PrintTo(const LogCase& row, std::ostream* out) { *out << row.name; }
};

class LogCases : public JobLogCommand, public testing::WithParamInterface<LogCase> {};

// Steps run in order against one log, so later steps see earlier steps' records.
TEST_P(LogCases, CheckAndRecordEveryJob) {
  for (const Step& step : GetParam().steps) {
    const auto result = Job(step.start, step.count, step.file, step.more);
    EXPECT_EQ(result.status, step.status) << step.file << ": " << result.err;
    for (const std::string& part : step.said) {
      EXPECT_NE(result.err.find(part), std::string::npos)
          << "missing \"" << part << "\" in: " << result.err;
    }
    EXPECT_EQ(fs::exists(folder_ / step.file), step.written) << step.file;
  }
  std::vector<std::string> logged;
  for (const auto& record : Logged()) {
    // A job with no plates has empty serials and shows as "-".
    logged.push_back(record.first_serial + "-" + record.last_serial);
  }
  EXPECT_EQ(logged, GetParam().logged);
}

// Shared start of the refusal message for a repeat.
const std::string kRefused = "Nothing was written. Give --allow-repeat";

// The overlap case's second job covers 1005 to 1014, clashing on 1005 to 1010. Leading zeros: 0042
// with a count of 2 is recorded as 42 to 43, so 43 is refused. --no-log keeps the job out of the
// log but is still checked against it. A count of 0 is written, checked against nothing and
// recorded with an empty range. The last lambda names each case after its name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, LogCases,
    testing::Values(
        LogCase{"FirstJobIsLogged", {{"1001", "10", "a.gc", {}, 0, {}, true}}, {"1001-1010"}},
        LogCase{
            "OverlapRefusedNamingTheEarlierJob",
            {{"1001", "10", "a.gc", {}, 0, {}, true},
             {"1005",
              "10",
              "b.gc",
              {},
              2,
              {"serials 1005 to 1010 were engraved before", "1001 to 1010 on 20", "a.gc", kRefused},
              false}},
            {"1001-1010"}},
        LogCase{"EveryEarlierJobIsNamed",
                {{"1001", "5", "a.gc", {}, 0, {}, true},
                 {"1006", "5", "b.gc", {}, 0, {}, true},
                 {"1000",
                  "20",
                  "c.gc",
                  {},
                  2,
                  {"by these jobs", "1001 to 1005", "1006 to 1010", "b.gc"},
                  false}},
                {"1001-1005", "1006-1010"}},
        LogCase{"RepeatAllowedAndLoggedAgain",
                {{"1001", "10", "a.gc", {}, 0, {}, true},
                 {"1010",
                  "1",
                  "b.gc",
                  {"--allow-repeat"},
                  0,
                  {"note: serial 1010 was engraved before"},
                  true}},
                {"1001-1010", "1010-1010"}},
        LogCase{"TheNextRangeIsNoRepeat",
                {{"1001", "10", "a.gc", {}, 0, {}, true}, {"1011", "10", "b.gc", {}, 0, {}, true}},
                {"1001-1010", "1011-1020"}},
        LogCase{"LeadingZerosAreNotEngravedNorLogged",
                {{"0042", "2", "a.gc", {}, 0, {}, true},
                 {"43", "1", "b.gc", {}, 2, {"42 to 43"}, false}},
                {"42-43"}},
        LogCase{"NoLogKeepsTheJobOut", {{"1001", "10", "a.gc", {"--no-log"}, 0, {}, true}}, {}},
        LogCase{"NoLogIsStillChecked",
                {{"1001", "10", "a.gc", {}, 0, {}, true},
                 {"1010", "1", "b.gc", {"--no-log"}, 2, {kRefused}, false}},
                {"1001-1010"}},
        LogCase{"NoPlatesNoCheck",
                {{"1001", "10", "a.gc", {}, 0, {}, true}, {"1001", "0", "b.gc", {}, 0, {}, true}},
                {"1001-1010", "-"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(JobLogCommand, TheRecordHoldsTheSettingsAndTheDigestOfTheFileAsWritten) {
  // Every setting that ends up in the record is given, so each field can be checked against its
  // source.
  const auto result =
      Job("77", "3", "plates.gc",
          {"--height", ".25", "--depth", ".005", "--zsafe", ".100", "--feed", "20", "--orientation",
           "7", "--z", "minus", "--swap-arcs", "--controller", "grbl"});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto records = Logged();
  ASSERT_EQ(records.size(), 1U);
  const joblog::JobRecord& r = records[0];
  const std::string program = ReadWhole(folder_ / "plates.gc");
  // The digest is of the bytes on disk, which shows the record describes the file as written.
  EXPECT_EQ(r.sha256, joblog::DigestBytes(program).sha256);
  EXPECT_EQ(r.file_size, static_cast<std::int64_t>(program.size()));
  EXPECT_EQ(r.output_path, (folder_ / "plates.gc").string());
  EXPECT_EQ(r.plate_count, 3);
  EXPECT_EQ(r.text_height, "0.248");  // as engraved: four times the rounded quarter height
  EXPECT_EQ(r.depth, ".005");
  EXPECT_EQ(r.safe_z, ".100");
  EXPECT_EQ(r.feed_rate, "20");
  EXPECT_EQ(r.orientation, 7);
  EXPECT_EQ(r.z_direction, "minus");
  EXPECT_EQ(r.arc_codes, "swapped");
  EXPECT_EQ(r.controller, "grbl");
  // Twenty characters ending in Z is the UTC form YYYY-MM-DDTHH:MM:SSZ.
  EXPECT_EQ(r.time.size(), 20U) << r.time;
  EXPECT_EQ(r.time.back(), 'Z');
  EXPECT_FALSE(r.host.empty());
  EXPECT_EQ(r.units, "inch");
  // Joined together these give "" only if each is empty; an inch job with none of these options
  // records none.
  EXPECT_EQ(r.spindle_rpm + r.dwell + r.park_x + r.park_y + r.park_z, "");
}

TEST_F(JobLogCommand, AMillimetreJobIsLoggedInMillimetresWithItsSpindleAndLoadPosition) {
  const auto result = Job("78", "2", "metric.gc",
                          {"--units", "mm", "--height", "3.3", "--zsafe", "5", "--controller",
                           "linuxcnc", "--spindle", "12000", "--dwell", "1.5", "--park",
                           "-100,60.5,25"});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto records = Logged();
  ASSERT_EQ(records.size(), 1U);
  const joblog::JobRecord& r = records[0];
  EXPECT_EQ(r.units, "mm");
  EXPECT_EQ(r.text_height, "3.3");  // Q = 0.825: three decimals, none lost
  EXPECT_EQ(r.depth, "0.05");       // the millimetre default
  EXPECT_EQ(r.safe_z, "5");
  // No --feed was given, so 250 comes from the millimetre default.
  EXPECT_EQ(r.feed_rate, "250");
  EXPECT_EQ(r.spindle_rpm, "12000");
  EXPECT_EQ(r.dwell, "1.5");
  // --park is split into three fields and rejoined here for one comparison.
  EXPECT_EQ(r.park_x + "," + r.park_y + "," + r.park_z, "-100,60.5,25");
}

TEST_F(JobLogCommand, AProgramOnStandardOutputIsLoggedWithItsDigest) {
  const auto result =
      RunCli({"--start", "5", "--count", "2", "--output", "-", "--log", LogFile().string(),
              "--create-log"});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto records = Logged();
  ASSERT_EQ(records.size(), 1U);
  // A fixed label stands in for a path when the program goes to standard output.
  EXPECT_EQ(records[0].output_path, "(standard output)");
  // The digest is of what the reader received on standard output.
  EXPECT_EQ(records[0].sha256, joblog::DigestBytes(result.out).sha256);
}

TEST_F(JobLogCommand, ExportWritesTheWholeLogAsCsvNewestLast) {
  ASSERT_EQ(Job("1001", "10", "a.gc").status, 0);
  // The comma in the file name makes the export quote that field.
  ASSERT_EQ(Job("1011", "5", "b,c.gc").status, 0);
  const auto to_file =
      RunCli({"--log-export", (folder_ / "jobs.csv").string(), "--log", LogFile().string()});
  ASSERT_EQ(to_file.status, 0) << to_file.err;
  const auto to_stdout = RunCli({"--log", LogFile().string(), "--log-export", "-"});
  ASSERT_EQ(to_stdout.status, 0) << to_stdout.err;
  const std::string csv = ReadWhole(folder_ / "jobs.csv");
  // Export to a file and to standard output must give the same bytes.
  EXPECT_EQ(csv, to_stdout.out);
  // rfind at position 0 only matches at the start, which makes it a prefix test for the header.
  EXPECT_EQ(csv.rfind("job,time,first_serial,last_serial,plate_count,", 0), 0U) << csv;
  // Rows end in CRLF and begin with the job number, so job 1 must come before job 2.
  const auto older = csv.find("\r\n1,");
  const auto newer = csv.find("\r\n2,");
  ASSERT_NE(older, std::string::npos) << csv;
  EXPECT_LT(older, newer);
  EXPECT_NE(csv.find(",1011,1015,5,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\"" + (folder_ / "b,c.gc").string() + "\""), std::string::npos) << csv;
}

TEST_F(JobLogCommand, ExportOfAMissingLogIsRefusedAndMakesNoLog) {
  const auto result = RunCli({"--log", LogFile().string(), "--log-export", "-"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("jobs.sqlite\" does not exist; nothing was exported"),
            std::string::npos)
      << result.err;
  // Not even the log's folder is made by a failed export.
  EXPECT_FALSE(fs::exists(LogFile().parent_path()));
}

TEST_F(JobLogCommand, ExportTakesNoJob) {
  const auto result = RunCli({"--log-export", "-", "--start", "1"});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("--log-export writes the job log and exits"), std::string::npos)
      << result.err;
}

TEST_F(JobLogCommand, TenProcessesAtOnceAreAllLoggedAndNoneFindsTheLogLocked) {
  std::string script;
  for (int i = 0; i < 10; ++i) {
    const std::string n = std::to_string(i);
    // Ranges start 1000 apart with 50 plates each (1000 to 1049, 2000 to 2049 and so on), so no
    // run clashes with another. Each run's standard error and exit status go to files of their
    // own.
    script += testing_support::ShellQuoted(SERIAL_ENGRAVER_CLI_PATH) + " --start " +
              std::to_string(1000 * (i + 1)) + " --count 50 --output " +
              testing_support::ShellQuoted((folder_ / ("job" + n + ".gc")).string()) + " --log " +
              testing_support::ShellQuoted(LogFile().string()) + " --create-log 2>" +
              testing_support::ShellQuoted((folder_ / ("err" + n)).string()) + "; echo $? >" +
              testing_support::ShellQuoted((folder_ / ("status" + n)).string()) + " &\n";
  }
  // Every run goes to the background; wait holds sh until all have ended.
  script += "wait\n";
  ASSERT_EQ(std::system(("sh -c " + testing_support::ShellQuoted(script)).c_str()), 0);
  int made = 0;
  for (int i = 0; i < 10; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(ReadWhole(folder_ / ("status" + n)), "0\n") << ReadWhole(folder_ / ("err" + n));
    const std::string err = ReadWhole(folder_ / ("err" + n));
    // Exactly one run finds no log and makes it. Every other run must print nothing, not even a
    // notice about waiting for a lock.
    if (err.find("made a new, empty job log") != std::string::npos) {
      ++made;
    } else {
      EXPECT_EQ(err, "");
    }
  }
  EXPECT_EQ(made, 1) << "the new log is told of once";
  EXPECT_EQ(Logged().size(), 10U);
}

// Runs `runs` command lines at once, each with the same serials and the log,
// each into its own file; gives their exit statuses.
std::vector<int> RunTogether(const fs::path& folder, const fs::path& log, int runs, int round,
                             const std::string& more) {
  std::string script;
  for (int i = 0; i < runs; ++i) {
    const std::string n = std::to_string(round) + "-" + std::to_string(i);
    script += testing_support::ShellQuoted(SERIAL_ENGRAVER_CLI_PATH) + " --start 5000 --count 20 " +
              more + " --output " + testing_support::ShellQuoted((folder / (n + ".gc")).string()) +
              " --log " + testing_support::ShellQuoted(log.string()) +
              " --create-log 2>/dev/null; echo $? >" +
              testing_support::ShellQuoted((folder / ("status" + n)).string()) + " &\n";
  }
  script += "wait\n";
  EXPECT_EQ(std::system(("sh -c " + testing_support::ShellQuoted(script)).c_str()), 0);
  std::vector<int> statuses;
  for (int i = 0; i < runs; ++i) {
    const std::string n = std::to_string(round) + "-" + std::to_string(i);
    statuses.push_back(std::stoi(ReadWhole(folder / ("status" + n))));
    // A run's program file exists exactly when it exited 0.
    EXPECT_EQ(fs::exists(folder / (n + ".gc")), statuses.back() == 0) << n;
  }
  return statuses;
}

TEST_F(JobLogCommand, OfRunsStartedTogetherWithTheSameSerialsExactlyOneWrites) {
  constexpr int kRuns = 8;
  constexpr int kRounds = 4;
  fs::create_directories(LogFile().parent_path());
  for (int round = 0; round < kRounds; ++round) {
    // The log and its side files are removed so each round starts with no jobs.
    fs::remove(LogFile());
    fs::remove(LogFile().string() + "-wal");
    fs::remove(LogFile().string() + "-shm");
    const std::vector<int> statuses = RunTogether(folder_, LogFile(), kRuns, round, "");
    // Exactly one run writes; the other seven are refused with status 2.
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 0), 1) << "round " << round;
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 2), kRuns - 1) << "round " << round;
    ASSERT_EQ(Logged().size(), 1U) << "round " << round;
    EXPECT_EQ(Logged()[0].state, "written");
  }
  // The round number kRounds keeps these file names apart from the earlier rounds'.
  const std::vector<int> allowed = RunTogether(folder_, LogFile(), kRuns, kRounds, "--allow-repeat");
  EXPECT_EQ(std::count(allowed.begin(), allowed.end(), 0), kRuns);
  // The last earlier round's single job plus one per run.
  EXPECT_EQ(Logged().size(), 1U + kRuns) << "every job is recorded";
}

TEST_F(JobLogCommand, ARunKilledBetweenWriteAndConfirmLeavesAReservedJobThatHoldsItsSerials) {
  // The reader stops after a few bytes: the run dies of SIGPIPE part way through.
  const std::string script = testing_support::ShellQuoted(SERIAL_ENGRAVER_CLI_PATH) +
                             " --start 7000 --count 3000 --output - --log " +
                             testing_support::ShellQuoted(LogFile().string()) +
                             " --create-log 2>/dev/null | head -c 100 >/dev/null";
  // The pipeline's status is head's, which is 0 even though the engraver died.
  ASSERT_EQ(std::system(("sh -c " + testing_support::ShellQuoted(script)).c_str()), 0);
  ASSERT_EQ(Logged().size(), 1U);
  EXPECT_EQ(Logged()[0].state, "reserved");
  // 8000 lies in 7000 to 9999, which the dead run's reserved job still holds.
  const auto result = Job("8000", "1", "a.gc");
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("(reserved, not confirmed written)"), std::string::npos) << result.err;
  EXPECT_FALSE(fs::exists(folder_ / "a.gc"));
  const auto exported = RunCli({"--log", LogFile().string(), "--log-export", "-"});
  EXPECT_NE(exported.out.find(",reserved,"), std::string::npos) << exported.out;
}

TEST_F(JobLogCommand, NoOutputReplacesTheLogOrAFileBesideIt) {
  ASSERT_EQ(Job("1", "2", "a.gc").status, 0);
  const std::string log = LogFile().string();
  // A symbolic link to the log file itself.
  fs::create_symlink(LogFile(), folder_ / "link.sqlite");
  // The log reached through a link to it, and through a link to its folder: its
  // side files are beside the real file, whatever name the log is given.
  const std::string linked = (folder_ / "link.sqlite").string();
  fs::create_directory_symlink(LogFile().parent_path(), folder_ / "data");
  const std::string in_linked_folder = (folder_ / "data" / "jobs.sqlite").string();
  // The log together with its write-ahead file; both must stay unchanged.
  const auto before = [&] {
    return ReadWhole(LogFile()) + "|" + ReadWhole(log + "-wal");
  };
  const std::string kept = before();
  // Each run tries to write a program, preview or export onto the log or one of its side files. It
  // names the target directly, through a link to the file, or with the log reached through a link
  // or a linked folder.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--start", "9", "--count", "1", "--output", log, "--log", log},
           {"--start", "9", "--count", "1", "--output", log + "-wal", "--log", log},
           {"--start", "9", "--count", "1", "--output", log + "-shm", "--log", log},
           {"--start", "9", "--count", "1", "--output", (folder_ / "link.sqlite").string(), "--log",
            log},
           {"--start", "9", "--count", "1", "--preview", log, "--log", log},
           {"--start", "9", "--count", "1", "--output", "-", "--preview", log, "--log", log},
           {"--log-export", log, "--log", log},
           {"--log-export", (folder_ / "link.sqlite").string(), "--log", log},
           {"--start", "9", "--count", "1", "--output", log + "-wal", "--log", linked},
           {"--start", "9", "--count", "1", "--output", log + "-shm", "--log", linked},
           {"--start", "9", "--count", "1", "--preview", log + "-journal", "--log", linked},
           {"--log-export", log + "-wal", "--log", linked},
           {"--start", "9", "--count", "1", "--output", log + "-wal", "--log", in_linked_folder},
           {"--log-export", log + "-shm", "--log", in_linked_folder}}) {
    const auto result = RunCli(args);
    // args[size - 3] is the target path, just before "--log" and the log's name.
    EXPECT_EQ(result.status, 1) << args[args.size() - 3];
    EXPECT_NE(result.err.find("it is the job log"), std::string::npos) << result.err;
    EXPECT_EQ(before(), kept) << "the log was changed";
  }
  EXPECT_EQ(Logged().size(), 1U);
}

// SQLite keeps one write-ahead file per name: two names for one log would be two
// guards, each blind to the other's newest jobs. Both names are refused.
TEST_F(JobLogCommand, ALogWithTwoNamesIsRefusedUnderEither) {
  ASSERT_EQ(Job("1", "5", "a.gc").status, 0);
  const fs::path other = folder_ / "other.sqlite";
  // A second directory entry for the same file on disk.
  fs::create_hard_link(LogFile(), other);
  const std::string before = ReadWhole(LogFile()) + "|" + ReadWhole(LogFile().string() + "-wal");
  for (const fs::path& name : {LogFile(), other}) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--start", "1", "--count", "5", "--output", (folder_ / "b.gc").string()},
             {"--log-export", "-"},
             {"--void", "1", "--reason", "x"}}) {
      std::vector<std::string> named = args;
      named.insert(named.end(), {"--log", name.string()});
      const auto result = RunCli(named);
      EXPECT_NE(result.status, 0) << name << " " << args[0];
      EXPECT_NE(result.err.find("more than one name (a hard link)"), std::string::npos)
          << result.err;
      EXPECT_NE(result.err.find("one write-ahead file per name"), std::string::npos)
          << result.err;
    }
  }
  EXPECT_FALSE(fs::exists(folder_ / "b.gc"));
  EXPECT_EQ(ReadWhole(LogFile()) + "|" + ReadWhole(LogFile().string() + "-wal"), before);
  // No -wal beside the second name shows that no command opened the log under it.
  EXPECT_FALSE(fs::exists(other.string() + "-wal")) << "the second name got its own guard";
}

// A log named with --log that is not there is a typo or the wrong place until
// the operator says otherwise: every command refuses it and makes nothing.
TEST_F(JobLogCommand, ANamedLogThatIsNotThereIsRefusedUntilItIsMadeOnPurpose) {
  const std::string log = LogFile().string();
  const std::string job_file = (folder_ / "a.gc").string();
  struct Refused {
    std::vector<std::string> args;
    const char* says;
  };
  // Every command that touches a log refuses a missing one, including a job given --no-log.
  for (const Refused& refused : std::vector<Refused>{
           {{"--start", "1", "--count", "2", "--output", job_file, "--log", log},
            "jobs.sqlite\" does not exist, so the serials cannot be checked. Nothing was written "
            "and nothing was made. Give --create-log"},
           {{"--start", "1", "--count", "2", "--output", job_file, "--log", log, "--no-log"},
            "does not exist"},
           {{"--log-export", "-", "--log", log}, "does not exist; nothing was exported"},
           {{"--void", "1", "--reason", "x", "--log", log}, "does not exist; nothing was changed"},
           {{"--release", "1", "--reason", "x", "--log", log},
            "does not exist; nothing was changed"}}) {
    const auto result = RunCli(refused.args);
    EXPECT_EQ(result.status, 2) << refused.args[0];
    EXPECT_NE(result.err.find(refused.says), std::string::npos) << result.err;
    // Neither the log's folder nor the program file is made.
    EXPECT_FALSE(fs::exists(LogFile().parent_path())) << refused.args[0] << " made the log";
    EXPECT_FALSE(fs::exists(job_file));
  }
  // --create-log with no job only makes the log and says so.
  const auto made = RunCli({"--create-log", "--log", log});
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_NE(made.err.find("made a new, empty job log"), std::string::npos) << made.err;
  EXPECT_TRUE(Logged().empty());
  ASSERT_EQ(Job("1", "2", "a.gc").status, 0);
  // Given again over an existing log, it leaves the log alone, and the job recorded in between
  // remains.
  const auto again = RunCli({"--create-log", "--log", log});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.err.find("is a job log already; it was left as it is"), std::string::npos)
      << again.err;
  EXPECT_EQ(Logged().size(), 1U) << "making an existing log changed it";
}

TEST_F(JobLogCommand, CreateLogNeverAdoptsAFileThatHoldsSomethingElse) {
  fs::create_directories(LogFile().parent_path());
  // The file holds text, not a job log, and must not be turned into one.
  std::ofstream(LogFile()) << "another program's notes";
  const auto result = RunCli({"--create-log", "--log", LogFile().string()});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("was not made"), std::string::npos) << result.err;
  EXPECT_EQ(ReadWhole(LogFile()), "another program's notes");
  // This export uses the default log in the data folder, and --create-log does not make a log for
  // a read.
  EXPECT_EQ(RunCli({"--create-log", "--log-export", "-"}).status, 2) << "reading makes no log";
}

// A reservation whose program never reached a machine is freed by the operator:
// the job stays, marked released, and its numbers may be engraved.
TEST_F(JobLogCommand, AReleasedReservationFreesItsNumbers) {
  ASSERT_EQ(Job("1", "5", "a.gc").status, 0);
  {
    auto log = joblog::JobLog::Open(LogFile(), joblog::Creation::IfMissing);
    ASSERT_TRUE(log.ok());
    // Job 1's record is copied so that every other field is filled. Only the range changes, to 10
    // to 14.
    joblog::JobRecord stranded = Logged()[0];
    stranded.first_serial = "10";
    stranded.last_serial = "14";
    // Reserved but never confirmed, job 2 stays in the reserved state, as after a run that died.
    ASSERT_GT(log->Reserve(stranded, {}, false)->id, 0);
  }
  EXPECT_EQ(Job("12", "1", "b.gc").status, 2) << "a reservation holds its numbers";
  const std::string log = LogFile().string();
  // A written job cannot be released, because its program may already have reached a machine.
  const auto written = RunCli({"--release", "1", "--reason", "x", "--log", log});
  EXPECT_EQ(written.status, 2);
  EXPECT_NE(written.err.find("job 1 is written: its program may have been cut"), std::string::npos)
      << written.err;
  const auto released =
      RunCli({"--release", "2", "--reason", "stopped before a byte was written", "--log", log});
  EXPECT_EQ(released.status, 0) << released.err;
  EXPECT_NE(released.err.find("job 2 is released: its numbers are free again"), std::string::npos)
      << released.err;
  const auto twice = RunCli({"--release", "2", "--reason", "x", "--log", log});
  EXPECT_EQ(twice.status, 2);
  EXPECT_NE(twice.err.find("job 2 is released already"), std::string::npos) << twice.err;
  // Job 9 does not exist.
  EXPECT_EQ(RunCli({"--release", "9", "--reason", "x", "--log", log}).status, 2);
  // 12 is free once job 2 is released, so this becomes job 3.
  EXPECT_EQ(Job("12", "1", "b.gc").status, 0);
  const auto jobs = Logged();
  ASSERT_EQ(jobs.size(), 3U);
  EXPECT_EQ(jobs[1].state, "released");
  EXPECT_EQ(jobs[1].reason, "stopped before a byte was written");
}

// A full disk fails the program, and then the log's record that it was not
// written: the message says that the program was not written, and which job
// stays reserved.
TEST_F(JobLogCommand, AFullDiskThatAlsoStopsTheLogSaysTheProgramWasNotWritten) {
  const fs::path target = folder_ / "job.gc";
  bool seen = false;
  // A file size limit that the job's reservation fits under in the log's
  // write-ahead file but the record of its failure does not; where that lies
  // depends on SQLite's pages, so it is found by trying.
  for (int kilobytes = 32; kilobytes <= 160 && !seen; kilobytes += 2) {
    // A fresh log for each attempt, so earlier attempts' jobs take no space.
    fs::remove_all(LogFile().parent_path());
    ASSERT_EQ(RunCli({"--create-log", "--log", LogFile().string()}).status, 0);
    {
      // Closed by its last connection: the write-ahead file is copied back and
      // removed, so the job's frames are all it will hold.
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(LogFile().c_str(), &db), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr),
                SQLITE_OK);
      // This is the last connection, so closing it folds the write-ahead file back into the log.
      sqlite3_close(db);
    }
    // A program from an earlier job that a failed run must leave in place.
    std::ofstream(target) << "previous program";
    // 32766 plates make a program large enough to hit the file size limit given in the shell
    // prefix.
    const auto result = RunCli({"--start", "1", "--count", "32766", "--output", target.string(),
                                "--log", LogFile().string()},
                               "ulimit -f " + std::to_string(kilobytes) + ";");
    // At this limit either the log failed before reserving or it recorded the failure, so the next
    // limit is tried.
    if (result.err.find("could not record that") == std::string::npos) {
      continue;
    }
    seen = true;
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.find("the program was written"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("the program was not written, and the job log"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("Job 1 stays reserved there"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("--release 1 --reason TEXT"), std::string::npos) << result.err;
    // The earlier program is untouched, which matches the message that nothing was written.
    EXPECT_EQ(ReadWhole(target), "previous program");
    ASSERT_EQ(Logged().size(), 1U);
    EXPECT_EQ(Logged()[0].state, "reserved");
  }
  EXPECT_TRUE(seen) << "no file size limit let the job be reserved but not marked failed";
}

TEST_F(JobLogCommand, AWaitForALockedLogIsToldAfterASecond) {
  ASSERT_EQ(Job("1", "2", "a.gc").status, 0);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(LogFile().c_str(), &db), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once. The job's run must wait until the thread commits
  // 2.5 seconds later.
  ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::thread holder([db] {
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  });
  const auto result = Job("10", "2", "b.gc");
  // Joined only after the run ends, so the lock is held for the whole first part of the run.
  holder.join();
  sqlite3_close(db);
  EXPECT_EQ(result.status, 0) << result.err;
  // Waiting over a second makes the run say that it is waiting.
  EXPECT_NE(result.err.find("waiting for the job log"), std::string::npos) << result.err;
  EXPECT_EQ(Logged().size(), 2U);
}

TEST_F(JobLogCommand, AVoidJobKeepsItsSerialsAndTheCsvCarriesStateAndReason) {
  ASSERT_EQ(Job("1001", "10", "a.gc").status, 0);
  const std::string log = LogFile().string();
  const auto voided = RunCli({"--void", "1", "--reason", "plates bent, scrapped", "--log", log});
  EXPECT_EQ(voided.status, 0) << voided.err;
  const auto again = RunCli({"--void", "1", "--reason", "twice", "--log", log});
  EXPECT_EQ(again.status, 2);
  EXPECT_NE(again.err.find("job 1 is void already; nothing was changed"), std::string::npos)
      << again.err;
  EXPECT_EQ(RunCli({"--void", "7", "--reason", "x", "--log", log}).status, 2);
  // --reason is required for --void.
  EXPECT_EQ(RunCli({"--void", "1", "--log", log}).status, 2) << "a reason is needed";
  EXPECT_EQ(RunCli({"--void", "1", "--reason", "x", "--log", (folder_ / "none.sqlite").string()})
                .status,
            2);
  // A void against a missing log makes no file.
  EXPECT_FALSE(fs::exists(folder_ / "none.sqlite"));

  const auto refused = Job("1005", "1", "b.gc");
  EXPECT_EQ(refused.status, 2);
  // The refusal names the holding job's state in quotes.
  EXPECT_NE(refused.err.find("(\"void\")"), std::string::npos) << refused.err;
  const auto exported = RunCli({"--log", log, "--log-export", "-"});
  // State and quoted reason sit in the exported row.
  EXPECT_NE(exported.out.find(",void,\"plates bent, scrapped\",inch,,,,,,{N},0,,,"),
            std::string::npos)
      << exported.out;
}

// Seven plates in a 3x2 grid with slot 3 skipped: five a load. Plates 3 and 7
// are made void on their own; their texts stay taken.
TEST_F(JobLogCommand, AGridJobsTextsExportWithTheirLoadSlotAndEachPlatesOwnState) {
  // A 3x2 grid with slot 3 skipped has five slots a load. Plates 1 to 5 fill slots 1, 2, 4, 5 and
  // 6 of load 1, and plates 6 and 7 take slots 1 and 2 of load 2. With six digits, serial 123 is
  // SN-000123.
  ASSERT_EQ(Job("123", "7", "grid.ngc",
                {"--format", "SN-{N}", "--digits", "6", "--grid", "3x2", "--pitch", "1.5,1.5",
                 "--skip", "3", "--date", "2026-02-03", "--rules", "atf", "--depth", ".005"})
                .status,
            0);
  const std::string log = LogFile().string();
  // The plates are given out of order; the export still lists them by plate number.
  const auto voided =
      RunCli({"--void", "1", "--plates", "7,3", "--reason", "cracked, bent", "--log", log});
  ASSERT_EQ(voided.status, 0) << voided.err;
  const auto texts = RunCli({"--log", log, "--log-export", "-", "--texts"});
  ASSERT_EQ(texts.status, 0) << texts.err;
  EXPECT_EQ(texts.out,
            "job,plate,load,slot,text,state,reason\r\n"
            "1,1,1,1,SN-000123,written,\r\n"
            "1,2,1,2,SN-000124,written,\r\n"
            "1,3,1,4,SN-000125,void,\"cracked, bent\"\r\n"
            "1,4,1,5,SN-000126,written,\r\n"
            "1,5,1,6,SN-000127,written,\r\n"
            "1,6,2,1,SN-000128,written,\r\n"
            "1,7,2,2,SN-000129,void,\"cracked, bent\"\r\n");
  const auto jobs = RunCli({"--log", log, "--log-export", "-"});
  // The job row lists the grid, the used slots and the date.
  EXPECT_NE(jobs.out.find(",written,,inch,,,,,,SN-{N},6,\"grid 3x2 pitch 1.5,1.5 rows skip 3\","
                          "\"1,2,4,5,6\",2026-02-03,,,,atf\r\n"),
            std::string::npos)
      << jobs.out;

  struct Refused {
    const char* plates;
    const char* says;
  };
  // Plate 8 is past the job's seven plates, plate 0 is below 1, and "5,3" includes the already
  // void plate 3, so the whole list is refused and plate 5 stays written.
  for (const Refused& refused : {Refused{"2,8", "plate 8 is not a plate of job 1, which has plates 1 to 7"},
                                 Refused{"0", "plate 0 is not a plate of job 1"},
                                 Refused{"5,3", "plate 3 of job 1 is void already"}}) {
    const auto run = RunCli({"--void", "1", "--plates", refused.plates, "--reason", "x", "--log", log});
    EXPECT_EQ(run.status, 2) << refused.plates;
    EXPECT_NE(run.err.find(std::string(refused.says)), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("nothing was changed"), std::string::npos) << run.err;
  }
  EXPECT_EQ(RunCli({"--log", log, "--log-export", "-", "--texts"}).out, texts.out)
      << "a refused void changes no plate";
  // 125 is plate 3's text. Though void, it still holds the number, so the job is refused.
  const auto again = Job("125", "1", "again.ngc", {"--format", "SN-{N}", "--digits", "6"});
  EXPECT_EQ(again.status, 2) << "a void plate's text stays taken";
}

struct OptionRefusal {
  const char* name;
  std::vector<std::string> args;
  const char* says;
  friend void PrintTo(const OptionRefusal& row, std::ostream* out) { *out << row.name; }
};

class PlateAndTextOptions : public JobLogCommand,
                            public testing::WithParamInterface<OptionRefusal> {};

TEST_P(PlateAndTextOptions, AreRefusedOutsideTheCommandTheyBelongTo) {
  std::vector<std::string> args = GetParam().args;
  args.insert(args.end(), {"--log", LogFile().string()});
  const auto run = RunCli(args);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
  // A refused option never makes the log.
  EXPECT_FALSE(fs::exists(LogFile()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlateAndTextOptions,
    testing::Values(
        OptionRefusal{"TextsWithoutExport", {"--texts"}, "--texts goes with --log-export PATH.csv"},
        OptionRefusal{"TextsWithAJob",
                      {"--texts", "--start", "1", "--count", "1"},
                      "--texts goes with --log-export PATH.csv"},
        OptionRefusal{"PlatesWithoutVoid", {"--plates", "3"}, "--plates goes with --void JOB"},
        OptionRefusal{"PlatesWithRelease",
                      {"--release", "1", "--plates", "3", "--reason", "x"},
                      "--plates goes with --void JOB"},
        OptionRefusal{"PlatesThatAreNotNumbers",
                      {"--void", "1", "--plates", "3,x", "--reason", "x"},
                      "the plates \"3,x\" must be plate numbers separated by commas, such as 3,7"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(JobLogCommand, ALogFolderThatCannotBeMadeRefusesTheJob) {
  // A file named log stands where the log's folder would be made.
  std::ofstream(folder_ / "log") << "a file where the log's folder should be";
  const auto result = Job("1", "2", "a.gc");
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("jobs.sqlite\" was not made: its folder could not be made"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("Nothing was written."), std::string::npos) << result.err;
  EXPECT_FALSE(fs::exists(folder_ / "a.gc"));
}

TEST_F(JobLogCommand, ADamagedLogRefusesTheJobAndIsLeftAsItIs) {
  fs::create_directories(LogFile().parent_path());
  // 3000 bytes that cannot be a SQLite database header.
  const std::string garbage(3000, '\x7f');
  std::ofstream(LogFile(), std::ios::binary) << garbage;
  // A damaged log is refused with plain options, with --no-log and with --allow-repeat alike.
  for (const std::vector<std::string>& more :
       {std::vector<std::string>{}, std::vector<std::string>{"--no-log"},
        std::vector<std::string>{"--allow-repeat"}}) {
    const auto result = Job("1", "2", "a.gc", more);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("the log file is damaged"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Nothing was written"), std::string::npos) << result.err;
  }
  EXPECT_FALSE(fs::exists(folder_ / "a.gc"));
  EXPECT_TRUE(ReadWhole(LogFile()) == garbage) << "the damaged log was changed";
  // The folder holds only the log file: no side files were made beside it.
  EXPECT_EQ(
      std::distance(fs::directory_iterator(LogFile().parent_path()), fs::directory_iterator()), 1);
  const auto exported = RunCli({"--log", LogFile().string(), "--log-export", "-"});
  // Export reports the damaged log with status 1, not 2.
  EXPECT_EQ(exported.status, 1);
  EXPECT_NE(exported.err.find("the job log could not be read"), std::string::npos) << exported.err;
}

// The write-ahead file beside a damaged log may hold the only copy of its newest
// jobs: a refused job leaves it, and the log, byte for byte.
TEST_F(JobLogCommand, ADamagedLogsWriteAheadFileIsLeftAsItIs) {
  fs::create_directories(LogFile().parent_path());
  // The support helper leaves jobs in the write-ahead file beside a damaged main file.
  joblog::MakeDamagedLogWithJobsInItsWriteAheadFile(LogFile());
  const fs::path wal = LogFile().string() + "-wal";
  ASSERT_GT(fs::file_size(wal), 0U);
  const std::string before = ReadWhole(LogFile());
  const std::string before_wal = ReadWhole(wal);
  const auto result = Job("1", "2", "a.gc");
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("the log file is damaged"), std::string::npos) << result.err;
  EXPECT_FALSE(fs::exists(folder_ / "a.gc"));
  ASSERT_TRUE(fs::exists(wal)) << "the write-ahead file was removed";
  EXPECT_TRUE(ReadWhole(wal) == before_wal) << "the write-ahead file was changed";
  EXPECT_TRUE(ReadWhole(LogFile()) == before) << "the damaged log was changed";
}

TEST_F(JobLogCommand, WithoutLogTheJobGoesIntoTheDataFolder) {
  // The program's start set XDG_DATA_HOME to a folder of its own, so getenv does not return null
  // here.
  const std::string before = std::getenv("XDG_DATA_HOME");
  ::setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
  const std::vector<std::string> args{"--start", "31",       "--count",
                                      "1",       "--output", (folder_ / "a.gc").string()};
  const std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out;
  std::ostringstream err;
  // The command line runs in this process, which is why the environment change above reaches it.
  const ExitStatus status = RunCommandLine(views, out, err);
  ::setenv("XDG_DATA_HOME", before.c_str(), 1);
  EXPECT_EQ(status, ExitStatus::Written) << err.str();
  // With no --log and no --create-log, the default log under the data folder is made on demand.
  auto log = joblog::JobLog::Open(folder_ / "data" / "serial-engraver" / "jobs.sqlite",
                                  joblog::Creation::Never);
  ASSERT_TRUE(log.ok());
  ASSERT_EQ(log->All().value().size(), 1U);
  EXPECT_EQ(log->All().value()[0].first_serial, "31");
}

}  // namespace
}  // namespace serial_engraver
