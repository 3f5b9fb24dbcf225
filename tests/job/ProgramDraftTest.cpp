// A program written while its job is checked: the file it gives is the job's
// program with the digest of its bytes, given once and only for what it was
// written for; one never taken changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/FileText.h"
#include "tests/support/ScratchFolderTest.h"
#include "generator/PrepareJob.h"
#include "generator/ProgramWriter.h"
#include "job/ProgramDraft.h"
#include "joblog/FileDigest.h"

namespace serial_engraver::job {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadWhole;

// Job builds a prepared job from serial 1001 with the given count. ProgramOf writes that job in
// memory, giving the reference bytes to compare with the draft's file.
class ProgramDraftTest : public testing_support::ScratchFolderTest {
 protected:
  static PreparedJob Job(const char* count) {
    JobSettings settings;
    settings.starting_number = "1001";
    settings.plate_count = count;
    return std::get<PreparedJob>(PrepareJob(settings));
  }

  static std::string ProgramOf(const PreparedJob& job) {
    std::ostringstream out;
    WriteProgram(out, job);
    return out.str();
  }
};

TEST_F(ProgramDraftTest, GivesTheJobsProgramWithTheDigestOfItsBytesOnce) {
  // Large enough that the digest follows the writer for many pieces.
  const PreparedJob job = Job("4000");
  const fs::path target = folder_ / "plates.gc";
  // The last argument says whether a digest is taken while writing. Take gives the file only when
  // asked with the same target and the same flag.
  auto draft = ProgramDraft::Start(target, job, true);
  ASSERT_NE(draft, nullptr);
  draft->Checked();
  std::optional<ProgramFile> taken = draft->Take(target, true);
  ASSERT_TRUE(taken.has_value());
  ASSERT_FALSE(taken->failure.has_value());
  ASSERT_TRUE(taken->digest.has_value());
  // Until Commit, the program stays in the pending file and the target does not exist.
  EXPECT_FALSE(fs::exists(target)) << "the program was put in place before it was taken";
  taken->file->Commit();
  const std::string expected = ProgramOf(job);
  EXPECT_EQ(ReadWhole(target), expected);
  EXPECT_EQ(taken->digest->sha256, joblog::DigestBytes(expected).sha256);
  EXPECT_EQ(taken->digest->size, static_cast<std::int64_t>(expected.size()));
  // A draft can be taken once; the second Take returns nothing.
  EXPECT_FALSE(draft->Take(target, true).has_value()) << "a draft was given twice";
}

TEST_F(ProgramDraftTest, IsNotGivenForAnotherTargetOrAnotherDigest) {
  const fs::path target = folder_ / "plates.gc";
  struct Case {
    const char* name;
    fs::path asked;
    bool digest;
  };
  // In each case the draft was started for plates.gc with a digest, and the mismatched Take
  // returns nothing. The draft started without a digest is likewise refused a Take that asks for
  // one. None of these leaves a file in the folder.
  for (const Case& row : {Case{"another target", folder_ / "other.gc", true},
                          Case{"no digest asked when it was drafted with one", target, false}}) {
    auto draft = ProgramDraft::Start(target, Job("3"), true);
    ASSERT_NE(draft, nullptr);
    EXPECT_FALSE(draft->Take(row.asked, row.digest).has_value()) << row.name;
  }
  auto without = ProgramDraft::Start(target, Job("3"), false);
  ASSERT_NE(without, nullptr);
  EXPECT_FALSE(without->Take(target, true).has_value()) << "a digest asked for that was not taken";
  EXPECT_EQ(FolderHolds(), std::vector<std::string>{});
}

TEST_F(ProgramDraftTest, ADraftNeverTakenLeavesTheOldProgramAndNothingElse) {
  std::ofstream(folder_ / "plates.gc") << "old program";
  for (const bool checked : {false, true}) {
    auto draft = ProgramDraft::Start(folder_ / "plates.gc", Job("2000"), true);
    ASSERT_NE(draft, nullptr);
    if (checked) {
      draft->Checked();
    }
    // This is done both before and after Checked. In either case dropping the draft leaves only
    // the old plates.gc.
    draft.reset();  // the job was refused: it waits for the writing and drops the file
    EXPECT_EQ(ReadWhole(folder_ / "plates.gc"), "old program");
    EXPECT_EQ(FolderHolds(), std::vector<std::string>{"plates.gc"});
  }
}

TEST_F(ProgramDraftTest, AFileThatCannotBeMadeIsReportedWhenTaken) {
  // The missing folder does not stop Start. The failure shows only at Take, with no file and no
  // digest, and the folder is not created.
  const fs::path target = folder_ / "missing" / "plates.gc";
  auto draft = ProgramDraft::Start(target, Job("3"), true);
  ASSERT_NE(draft, nullptr);
  std::optional<ProgramFile> taken = draft->Take(target, true);
  ASSERT_TRUE(taken.has_value());
  ASSERT_TRUE(taken->failure.has_value());
  EXPECT_EQ(taken->file, nullptr);
  EXPECT_FALSE(taken->digest.has_value());
  EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

}  // namespace
}  // namespace serial_engraver::job
