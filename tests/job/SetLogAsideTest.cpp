// Setting an unusable job log aside: the new name, no file ever overwritten, the log
// moved byte for byte with its -wal, -shm and -journal files, and a missing log.
#include "job/SetLogAside.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/ScratchFolderTest.h"

namespace serial_engraver::job {
namespace {

// 2026-12-13 08:15:00 UTC.
const std::chrono::system_clock::time_point kWhen{std::chrono::seconds(1797149700)};

// Each test gets a scratch folder and runs with TZ set to UTC, so the local time written into the
// aside name is fixed; TearDown gives the environment back as it found it.
class SetLogAsideTest : public testing_support::ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    // The name carries local time: pinned, so the names below are the names made.
    previousZone_ = std::getenv("TZ") != nullptr ? std::getenv("TZ") : "";
    // Whether TZ was set at all is kept apart from its text, so TearDown can unset it instead of
    // setting it to an empty value.
    hadZone_ = std::getenv("TZ") != nullptr;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // This is only a path: no test starts with the log made, so
    // AMissingLogIsAFailureAndChangesNothing finds it absent.
    log_ = folder_ / "jobs.sqlite";
  }
  // TZ is restored and tzset is called again before the base TearDown, so later tests in this
  // process read local time as before.
  void TearDown() override {
    if (hadZone_) {
      ::setenv("TZ", previousZone_.c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
    ScratchFolderTest::TearDown();
  }

  // Binary mode, so every byte reaches the file unchanged; a file already there is truncated
  // first.
  static void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path log_;
  std::string previousZone_;
  bool hadZone_ = false;
};

// The name is the log's name followed by .damaged- and kWhen as date and time digits; attempt 1
// adds nothing more, and attempt 2 adds -2.
TEST_F(SetLogAsideTest, NamesTheLogByTheTimeThenByANumber) {
  EXPECT_EQ(AsideName(log_, kWhen, 1), folder_ / "jobs.sqlite.damaged-20261213-081500");
  EXPECT_EQ(AsideName(log_, kWhen, 2), folder_ / "jobs.sqlite.damaged-20261213-081500-2");
}

TEST_F(SetLogAsideTest, MovesTheLogByteForByteAndLeavesItsPlaceFree) {
  // Every byte value, as a damaged page may hold any of them.
  std::string bytes;
  // 4096 bytes that hold each value from 0 to 255 sixteen times, so any byte translated on the way
  // shows in the comparison.
  for (int i = 0; i < 4096; ++i) {
    bytes.push_back(static_cast<char>(i % 256));
  }
  Write(log_, bytes);

  const SetAsideOutcome outcome = SetLogAside(log_, kWhen);
  const auto* done = std::get_if<SetAside>(&outcome);
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->log, folder_ / "jobs.sqlite.damaged-20261213-081500");
  // Nothing beside the log was written, so no companion is reported.
  EXPECT_TRUE(done->companions.empty());
  EXPECT_EQ(Read(done->log), bytes);
  // Only the new name is left: the old place is free and no other file was made.
  EXPECT_EQ(FolderHolds(), std::vector<std::string>{"jobs.sqlite.damaged-20261213-081500"});
}

TEST_F(SetLogAsideTest, TakesItsWriteAheadSharedMemoryAndJournalFilesAlong) {
  Write(log_, "log");
  Write(log_.string() + "-wal", "committed pages");
  Write(log_.string() + "-shm", "index");
  Write(log_.string() + "-journal", "rollback");

  const SetAsideOutcome outcome = SetLogAside(log_, kWhen);
  const auto* done = std::get_if<SetAside>(&outcome);
  ASSERT_NE(done, nullptr);
  // Each companion keeps its own suffix, now placed after the aside name.
  const std::string aside = "jobs.sqlite.damaged-20261213-081500";
  EXPECT_EQ(FolderHolds(),
            (std::vector<std::string>{aside, aside + "-journal", aside + "-shm", aside + "-wal"}));
  EXPECT_EQ(Read(folder_ / (aside + "-wal")), "committed pages");
  EXPECT_EQ(Read(folder_ / (aside + "-shm")), "index");
  EXPECT_EQ(Read(folder_ / (aside + "-journal")), "rollback");
  // All three companions are reported, one for each file written beside the log.
  EXPECT_EQ(done->companions.size(), 3U);
}

// One naming case: the files already in the folder and the name the log must get.
struct TakenCase {
  const char* name;
  std::vector<std::string> taken;  // names in the folder before
  std::string expected;            // the log's new name
};

class SetLogAsideNames : public SetLogAsideTest, public testing::WithParamInterface<TakenCase> {};

// In the third case only the -wal of the first name exists. That name is still skipped, and the
// log gets -2.
TEST_P(SetLogAsideNames, NeverOverwritesAFileThatIsThere) {
  Write(log_, "damaged log");
  for (const std::string& name : GetParam().taken) {
    // Each file holds its own name, so the check below shows which one, if any, was overwritten.
    Write(folder_ / name, "kept: " + name);
  }
  const SetAsideOutcome outcome = SetLogAside(log_, kWhen);
  const auto* done = std::get_if<SetAside>(&outcome);
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->log, folder_ / GetParam().expected);
  EXPECT_EQ(Read(done->log), "damaged log");
  for (const std::string& name : GetParam().taken) {
    EXPECT_EQ(Read(folder_ / name), "kept: " + name) << name;
  }
  // The log's old path is free after the move.
  EXPECT_FALSE(std::filesystem::exists(log_));
}

INSTANTIATE_TEST_SUITE_P(Cases, SetLogAsideNames,
                         testing::Values(TakenCase{"AnEarlierLogSetAsideThatSecond",
                                                   {"jobs.sqlite.damaged-20261213-081500"},
                                                   "jobs.sqlite.damaged-20261213-081500-2"},
                                         TakenCase{"TwoEarlierLogs",
                                                   {"jobs.sqlite.damaged-20261213-081500",
                                                    "jobs.sqlite.damaged-20261213-081500-2"},
                                                   "jobs.sqlite.damaged-20261213-081500-3"},
                                         // The log would meet a journal that is not its own.
                                         TakenCase{"OnlyTheWriteAheadFileOfTheName",
                                                   {"jobs.sqlite.damaged-20261213-081500-wal"},
                                                   "jobs.sqlite.damaged-20261213-081500-2"}),
                         [](const auto& row) { return std::string(row.param.name); });

// With no log written, the outcome is SetAsideFailed, carrying the log's path and ENOENT, and the
// folder stays empty.
TEST_F(SetLogAsideTest, AMissingLogIsAFailureAndChangesNothing) {
  const SetAsideOutcome outcome = SetLogAside(log_, kWhen);
  const auto* failed = std::get_if<SetAsideFailed>(&outcome);
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->path, log_);
  EXPECT_EQ(failed->system_error, ENOENT);
  EXPECT_TRUE(FolderHolds().empty());
}

// Only Corrupt and NotAJobLog allow a log to be set aside; each other problem listed is refused,
// and its name is printed with any failure.
TEST(CanSetAside, OnlyALogThatNoJobCanEverBeCheckedAgainst) {
  using joblog::LogProblem;
  EXPECT_TRUE(CanSetAside(LogProblem::Corrupt));
  EXPECT_TRUE(CanSetAside(LogProblem::NotAJobLog));
  // A newer version's log is whole: that version can use it.
  for (const LogProblem problem :
       {LogProblem::NewerVersion, LogProblem::Busy, LogProblem::ReadOnly, LogProblem::CannotOpen,
        LogProblem::Missing, LogProblem::Failed}) {
    EXPECT_FALSE(CanSetAside(problem)) << joblog::ProblemName(problem);
  }
}

}  // namespace
}  // namespace serial_engraver::job
