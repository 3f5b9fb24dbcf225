// The command line as a script uses it: refusals, failed writes and what survives them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProcessRunner.h"
#include "ScratchFolderTest.h"
#include "Version.h"

namespace serial_engraver {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadWhole;
using testing_support::RunCli;

class CommandLine : public testing_support::ScratchFolderTest {
 protected:
  // The folder holds exactly these names: no temporary file was left behind.
  void ExpectFolderHolds(const std::vector<std::string>& names) { EXPECT_EQ(FolderHolds(), names); }
};

struct RefusalCase {
  const char* name;
  std::vector<std::string> args;
  const char* message;  // a part of the message on standard error
};

class Refusals : public CommandLine, public testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, ExitTwoWithAMessageAndWriteNothing) {
  const fs::path target = folder_ / "job.gc";
  std::ofstream(target, std::ios::binary) << "previous program";
  std::vector<std::string> args = GetParam().args;
  args.insert(args.end(), {"--output", target.string()});
  const auto result = RunCli(args);
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
  EXPECT_TRUE(result.out.empty());
  EXPECT_EQ(ReadWhole(target), "previous program");
  ExpectFolderHolds({"job.gc"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    testing::Values(
        RefusalCase{"MissingStart", {"--count", "2"}, "the starting number is missing"},
        RefusalCase{"StartWithALetter", {"--start", "12a", "--count", "2"}, "must be digits 0 to 9 only"},
        RefusalCase{"NegativeStart", {"--start", "-5", "--count", "2"}, "must be digits 0 to 9 only"},
        RefusalCase{"EmptyStart", {"--start", "", "--count", "2"}, "must be digits 0 to 9 only"},
        RefusalCase{"MissingCount", {"--start", "1"}, "the number of plates is missing"},
        RefusalCase{"CountWithALetter", {"--start", "1", "--count", "12x"}, "(0 to 32766)"},
        RefusalCase{"CountTooLarge", {"--start", "1", "--count", "32767"}, "0 to 32766 plates"},
        RefusalCase{"LastPlateTooLong", {"--start", "999999999999999", "--count", "2"}, "at most 15 digits"},
        RefusalCase{"HugeStart", {"--start", std::string(300, '9'), "--count", "1"}, "at most 15 digits"},
        RefusalCase{"HeightTooLarge", {"--start", "1", "--count", "1", "--height", "9000000000000000"},
                    "text height is too large"},
        RefusalCase{"HeightWithAComma", {"--start", "1", "--count", "1", "--height", "0,125"}, "text height \"0,125\""},
        RefusalCase{"HeightOnlyAPoint", {"--start", "1", "--count", "1", "--height", "."}, "text height \".\""},
        RefusalCase{"HeightTwoPointsIsOnlyAPoint", {"--start", "1", "--count", "1", "--height", ".."}, "text height"},
        RefusalCase{"DepthNotInTheList", {"--start", "1", "--count", "1", "--depth", "0.002"}, ".001 .002"},
        RefusalCase{"ZsafeNotInTheList", {"--start", "1", "--count", "1", "--zsafe", ".05"}, ".025 .050"},
        RefusalCase{"FeedNotInTheList", {"--start", "1", "--count", "1", "--feed", "31"}, ".5 1 2"},
        RefusalCase{"OrientationNine", {"--start", "1", "--count", "1", "--orientation", "9"}, "must be 1 to 8"},
        RefusalCase{"ZSideways", {"--start", "1", "--count", "1", "--z", "up"}, "plus or minus"},
        RefusalCase{"UnknownOption", {"--start", "1", "--count", "1", "--depht", ".002"}, "unknown option"},
        RefusalCase{"OptionTwice", {"--start", "1", "--start", "2", "--count", "1"}, "given twice"},
        RefusalCase{"ValueMissing", {"--count", "1", "--start"}, "needs a value"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(CommandLine, RefusesAnOutputPathWithoutAFileName) {
  const auto result = RunCli({"--start", "1", "--count", "1", "--output", (folder_ / "").string()});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("the file name is empty"), std::string::npos) << result.err;
  ExpectFolderHolds({});
}

TEST_F(CommandLine, RefusesAMissingOutput) {
  const auto result = RunCli({"--start", "1", "--count", "1"});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("--output"), std::string::npos) << result.err;
}

TEST_F(CommandLine, ReplacesAnExistingFileWhole) {
  const fs::path target = folder_ / "job.gc";
  std::ofstream(target, std::ios::binary) << std::string(100000, 'x');
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const auto result = RunCli({"--start", "1234", "--count", "2", "--output", target.string()});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(result.out.empty());
  EXPECT_EQ(ReadWhole(target), ReadWhole(fs::path(SERIAL_ENGRAVER_GOLDEN_DIR) / "worked-example" / "expected.gc"));
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ExpectFolderHolds({"job.gc"});
}

struct FailedWriteCase {
  const char* name;
  const char* output;  // relative to the test folder
  const char* reason;
};

class FailedWrites : public CommandLine, public testing::WithParamInterface<FailedWriteCase> {};

TEST_P(FailedWrites, ExitOneNamingThePathAndTheReason) {
  fs::create_directories(folder_ / "a folder");
  std::ofstream(folder_ / "job.gc", std::ios::binary) << "previous program";
  const fs::path target = folder_ / GetParam().output;
  const auto result = RunCli({"--start", "1", "--count", "5", "--output", target.string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find(target.string()), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(GetParam().reason), std::string::npos) << result.err;
  EXPECT_EQ(ReadWhole(folder_ / "job.gc"), "previous program");
  ExpectFolderHolds({"a folder", "job.gc"});
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedWrites,
                         testing::Values(FailedWriteCase{"MissingFolder", "missing/job.gc", "does not exist"},
                                         FailedWriteCase{"NameIsAFolder", "a folder", "is a folder"},
                                         FailedWriteCase{"FileUsedAsAFolder", "job.gc/job.gc", "does not exist"}),
                         [](const auto& row) { return std::string(row.param.name); });

// A pipe (like a device) would be replaced by a plain file if the program were
// renamed over it: it is refused and stays what it was.
TEST_F(CommandLine, RefusesToReplaceAFileThatIsNotARegularFile) {
  const fs::path pipe = folder_ / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const auto result = RunCli({"--start", "1", "--count", "1", "--output", pipe.string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("\"" + pipe.string() + "\": it is not a regular file"), std::string::npos) << result.err;
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
  ExpectFolderHolds({"pipe"});
}

// Writing through a symbolic link replaces the file it names; the link stays.
TEST_F(CommandLine, WritesThroughASymbolicLink) {
  fs::create_directories(folder_ / "programs");
  std::ofstream(folder_ / "programs" / "job.gc", std::ios::binary) << "previous program";
  fs::create_symlink(folder_ / "programs" / "job.gc", folder_ / "current.gc");
  const auto result = RunCli({"--start", "1234", "--count", "2", "--output", (folder_ / "current.gc").string()});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder_ / "current.gc")));
  EXPECT_EQ(ReadWhole(folder_ / "programs" / "job.gc"),
            ReadWhole(fs::path(SERIAL_ENGRAVER_GOLDEN_DIR) / "worked-example" / "expected.gc"));
  ExpectFolderHolds({"current.gc", "programs"});
}

// A full disk, made with a file size limit: the old program survives byte for byte.
TEST_F(CommandLine, AFullDiskLeavesTheOldProgramAndNoTemporaryFile) {
  const fs::path target = folder_ / "job.gc";
  std::ofstream(target, std::ios::binary) << "previous program";
  const auto result =
      RunCli({"--start", "1", "--count", "32766", "--output", target.string()}, "ulimit -f 64;");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find(target.string()), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("File too large"), std::string::npos) << result.err;
  EXPECT_EQ(ReadWhole(target), "previous program");
  ExpectFolderHolds({"job.gc"});
}

TEST_F(CommandLine, HelpAndVersion) {
  const auto help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: serial-engraver-cli --start N --count N", 0), 0U) << help.out;
  const auto version = RunCli({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "serial-engraver-cli " + std::string(kVersion) + "\n");
}

}  // namespace
}  // namespace serial_engraver
