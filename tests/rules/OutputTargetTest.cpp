// The one check before any file is replaced, and where links lead: each reason
// made for real in a scratch folder (no read-only permissions: the tests may run
// as the superuser).
#include "rules/OutputTarget.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace serial_engraver {
namespace {

namespace fs = std::filesystem;

// Tests CheckOutputTarget, ResolveOutputTarget and SameOutputTarget against real files in a
// scratch folder made fresh for each test. The fixture builds a plain file and a folder, plus
// links to an existing file and to one not yet made. It also makes a chain of two links, a pair of
// links that point at each other, and a named pipe. Each Checks row names one path in the folder
// and the TargetProblem expected, or none. The shared-folder test changes a link's owner, and
// skips itself when it lacks the right to do so.
class OutputTargetTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place, so pattern's buffer then holds the new folder's name.
    std::string pattern = (fs::temp_directory_path() / "output-target-test.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    fs::create_directory(folder_ / "folder");
    std::ofstream(folder_ / "file.gc") << "program";
    // Link targets are relative and resolve from the link's own folder.
    fs::create_symlink("file.gc", folder_ / "to-file.gc");
    fs::create_symlink("folder/new.gc", folder_ / "to-new.gc");
    // chain.gc leads through to-new.gc to folder/new.gc, which is never made.
    fs::create_symlink("to-new.gc", folder_ / "chain.gc");
    // loop-a and loop-b point at each other, so following either never ends.
    fs::create_symlink("loop-b", folder_ / "loop-a");
    fs::create_symlink("loop-a", folder_ / "loop-b");
    ASSERT_EQ(::mkfifo((folder_ / "pipe").c_str(), 0600), 0);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
};

struct CheckCase {
  const char* name;
  std::string path;  // relative to the scratch folder
  std::optional<TargetProblem> problem;
  // Lets gtest print a row by its name in failure messages.
  friend void PrintTo(const CheckCase& row, std::ostream* out) { *out << row.name; }
};

class Checks : public OutputTargetTest, public testing::WithParamInterface<CheckCase> {};

TEST_P(Checks, NameTheReason) {
  EXPECT_EQ(CheckOutputTarget(folder_ / GetParam().path), GetParam().problem);
}

// A link whose target is missing passes like a new file, and folder/ has no file name. 256
// characters are too long for one name and 5000 for a whole path; both are reported as
// PathTooLong.
INSTANTIATE_TEST_SUITE_P(
    Cases, Checks,
    testing::Values(CheckCase{"NewFile", "new.gc", std::nullopt},
                    CheckCase{"ExistingFile", "file.gc", std::nullopt},
                    CheckCase{"LinkToAFile", "to-file.gc", std::nullopt},
                    CheckCase{"LinkToAFileNotMadeYet", "to-new.gc", std::nullopt},
                    CheckCase{"NoFileName", "folder/", TargetProblem::NoFileName},
                    CheckCase{"MissingFolder", "missing/new.gc", TargetProblem::FolderMissing},
                    CheckCase{"FileAsAFolder", "file.gc/new.gc", TargetProblem::FolderIsAFile},
                    CheckCase{"NameTooLong", std::string(256, 'n'), TargetProblem::PathTooLong},
                    CheckCase{"PathTooLong", std::string(5000, 'd') + "/new.gc",
                              TargetProblem::PathTooLong},
                    CheckCase{"LinkLoop", "loop-a", TargetProblem::LinkLoop},
                    CheckCase{"Folder", "folder", TargetProblem::IsAFolder},
                    CheckCase{"Pipe", "pipe", TargetProblem::SpecialFile}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(OutputTargetTest, LinksLeadToTheFileTheyNameEvenBeforeItExists) {
  EXPECT_EQ(ResolveOutputTarget(folder_ / "to-file.gc"), folder_ / "file.gc");
  // Resolution follows both links of the chain although the last file does not exist; a path that
  // is not a link comes back unchanged.
  EXPECT_EQ(ResolveOutputTarget(folder_ / "chain.gc"), folder_ / "folder/new.gc");
  EXPECT_EQ(ResolveOutputTarget(folder_ / "new.gc"), folder_ / "new.gc");
}

// The kernel's protected_symlinks rule: in a sticky, world-writable folder, a link
// is followed only when it belongs to the folder's owner or to the follower.
TEST_F(OutputTargetTest, RefusesAnotherUsersLinkInASharedFolder) {
  const fs::path shared = folder_ / "shared";
  fs::create_directory(shared);
  // Adding the sticky bit to all permissions makes the folder world-writable and sticky, the only
  // kind of folder the rule covers.
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  fs::create_symlink("../file.gc", shared / "mine.gc");
  fs::create_symlink("../file.gc", shared / "theirs.gc");
  EXPECT_EQ(CheckOutputTarget(shared / "mine.gc"), std::nullopt);
  // lchown changes the owner of the link itself, not of file.gc.
  if (::lchown((shared / "theirs.gc").c_str(), 65534, 65534) != 0) {
    GTEST_SKIP() << "giving a link to another user needs the superuser";
  }
  EXPECT_EQ(CheckOutputTarget(shared / "theirs.gc"), TargetProblem::UnsafeLink);
  // Not sticky: the rule does not apply.
  fs::permissions(shared, fs::perms::sticky_bit, fs::perm_options::remove);
  EXPECT_EQ(CheckOutputTarget(shared / "theirs.gc"), std::nullopt);
}

TEST_F(OutputTargetTest, SameFileByInodeOrByPath) {
  // A hard link shares the file's inode. Links, including a chain to a missing file, compare by
  // where they lead, and .. is resolved out of a path before comparing. Two different missing
  // names are not the same target.
  fs::create_hard_link(folder_ / "file.gc", folder_ / "hard.gc");
  EXPECT_TRUE(SameOutputTarget(folder_ / "file.gc", folder_ / "hard.gc"));
  EXPECT_TRUE(SameOutputTarget(folder_ / "file.gc", folder_ / "to-file.gc"));
  EXPECT_TRUE(
      SameOutputTarget(folder_ / "folder/new.gc", folder_ / "chain.gc"));  // neither exists yet
  EXPECT_TRUE(SameOutputTarget(folder_ / "new.gc", folder_ / "folder/../new.gc"));
  EXPECT_FALSE(SameOutputTarget(folder_ / "file.gc", folder_ / "new.gc"));
  EXPECT_FALSE(SameOutputTarget(folder_ / "a.gc", folder_ / "b.gc"));
}

}  // namespace
}  // namespace serial_engraver
