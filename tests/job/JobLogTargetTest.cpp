// The job log's files are known by what they are, not by the name they were
// given: a log reached through a link, or in a data folder that is a link, keeps
// its side files beside the real file, and no target may land on any of them.
#include "job/JobLogTarget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ScratchFolderTest.h"

namespace serial_engraver::job {
namespace {

namespace fs = std::filesystem;

class JobLogTargetTest : public testing_support::ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    // The real log and the side files SQLite keeps beside it while it is used;
    // its shared-memory file and journal are not there between runs.
    fs::create_directory(folder_ / "real");
    std::ofstream(folder_ / "real" / "jobs.sqlite") << "log";
    std::ofstream(folder_ / "real" / "jobs.sqlite-wal") << "newest jobs";
    fs::create_symlink("real/jobs.sqlite", folder_ / "link.sqlite");
    fs::create_directory_symlink("real", folder_ / "data");
    fs::create_symlink("real/jobs.sqlite-wal", folder_ / "to-wal.gc");
    fs::create_symlink("real/jobs.sqlite-shm", folder_ / "to-shm.gc");
  }
};

struct TargetCase {
  const char* name;
  const char* log;     // as the operator names it, in the scratch folder
  const char* target;  // the program's, picture's or export's file
  bool refused;
  friend void PrintTo(const TargetCase& row, std::ostream* out) { *out << row.name; }
};

class Targets : public JobLogTargetTest, public testing::WithParamInterface<TargetCase> {};

TEST_P(Targets, AreRefusedWhenTheyAreAFileOfTheLog) {
  EXPECT_EQ(IsJobLogFile(folder_ / GetParam().target, folder_ / GetParam().log),
            GetParam().refused);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Targets,
    testing::Values(
        TargetCase{"LinkedLogItsRealWriteAheadFile", "link.sqlite", "real/jobs.sqlite-wal", true},
        TargetCase{"LinkedLogItsRealSharedMemoryFileNotThereYet", "link.sqlite",
                   "real/jobs.sqlite-shm", true},
        TargetCase{"LinkedLogItsRealJournalNotThereYet", "link.sqlite", "real/jobs.sqlite-journal",
                   true},
        TargetCase{"LinkedLogTheRealFile", "link.sqlite", "real/jobs.sqlite", true},
        TargetCase{"LinkedLogAWriteAheadFileUnderItsOwnName", "link.sqlite", "link.sqlite-wal",
                   true},
        TargetCase{"LinkedDataFolderTheRealWriteAheadFile", "data/jobs.sqlite",
                   "real/jobs.sqlite-wal", true},
        TargetCase{"LinkedDataFolderTheRealSharedMemoryFile", "data/jobs.sqlite",
                   "real/jobs.sqlite-shm", true},
        TargetCase{"RealLogThroughTheLinkedFolder", "real/jobs.sqlite", "data/jobs.sqlite-shm",
                   true},
        TargetCase{"ALinkToTheWriteAheadFile", "link.sqlite", "to-wal.gc", true},
        TargetCase{"ALinkToTheSharedMemoryFileNotThereYet", "data/jobs.sqlite", "to-shm.gc", true},
        TargetCase{"AnotherFileBesideTheRealLog", "link.sqlite", "real/jobs.gc", false},
        TargetCase{"AnotherFileBesideTheLink", "link.sqlite", "jobs.sqlite-old", false}));

TEST_F(JobLogTargetTest, TheLogsFilesAreNamedAfterTheRealFileAndAfterTheGivenName) {
  const auto files = JobLogFiles(folder_ / "data" / "link-free.sqlite");
  ASSERT_EQ(files.size(), 7U);
  EXPECT_EQ(files[0], fs::canonical(folder_) / "real" / "link-free.sqlite");
  EXPECT_EQ(files[1].filename(), "link-free.sqlite-wal");
  EXPECT_EQ(files[1].parent_path(), fs::canonical(folder_) / "real");
}

}  // namespace
}  // namespace serial_engraver::job
