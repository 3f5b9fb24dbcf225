// The command line as a script uses it: refusals, failed writes and what survives them.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ProcessRunner.h"
#include "Version.h"
#include "cli/QuotedText.h"
#include "tests/support/ScratchFolderTest.h"

namespace serial_engraver {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadWhole;
using testing_support::RunCli;

// Another user than the one running the tests (CI runs them as the superuser).
const uid_t kNobody = [] {
  // When the system has no "nobody" entry, the user id falls back to the fixed value 65534.
  const struct passwd* nobody = ::getpwnam("nobody");
  return nobody != nullptr ? nobody->pw_uid : 65534;
}();
// The group is the primary group of the same entry, with the same fallback.
const gid_t kNogroup = [] {
  const struct passwd* nobody = ::getpwnam("nobody");
  return nobody != nullptr ? nobody->pw_gid : 65534;
}();

// Each test works in the scratch folder folder_ from ScratchFolderTest.
class CommandLine : public testing_support::ScratchFolderTest {
 protected:
  // The folder holds exactly these names: no temporary file was left behind.
  void ExpectFolderHolds(const std::vector<std::string>& names) { EXPECT_EQ(FolderHolds(), names); }
};

struct RefusalCase {
  const char* name;
  std::vector<std::string> args;
  const char* message;  // a part of the message on standard error
  friend void PrintTo(const RefusalCase& row, std::ostream* out) { *out << row.name; }
};

class Refusals : public CommandLine, public testing::WithParamInterface<RefusalCase> {};

// The target already holds a program. A refusal must leave it byte for byte, print nothing on
// standard output and add no file beside it.
TEST_P(Refusals, ExitTwoWithAMessageAndWriteNothing) {
  const fs::path target = folder_ / "job.gc";
  std::ofstream(target, std::ios::binary) << "previous program";
  std::vector<std::string> args = GetParam().args;
  // --output goes last, after the row's own options.
  args.insert(args.end(), {"--output", target.string()});
  const auto result = RunCli(args);
  // Refusals exit with 2; failed writes below exit with 1.
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
  EXPECT_TRUE(result.out.empty());
  EXPECT_EQ(ReadWhole(target), "previous program");
  ExpectFolderHolds({"job.gc"});
}

// LastPlateTooLong: 999999999999999 has 15 digits, but with two plates the last is
// 1000000000000000, which has 16. Counts go up to 32766, so 32767 is refused. A 5000-byte value is
// quoted as its first byte, "...", its last bytes and its size.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    testing::Values(
        RefusalCase{"MissingStart", {"--count", "2"}, "the starting number is missing"},
        RefusalCase{
            "StartWithALetter", {"--start", "12a", "--count", "2"}, "must be digits 0 to 9 only"},
        RefusalCase{
            "NegativeStart", {"--start", "-5", "--count", "2"}, "must be digits 0 to 9 only"},
        RefusalCase{"EmptyStart", {"--start", "", "--count", "2"}, "must be digits 0 to 9 only"},
        RefusalCase{"MissingCount", {"--start", "1"}, "the number of plates is missing"},
        RefusalCase{"CountWithALetter", {"--start", "1", "--count", "12x"}, "(0 to 32766)"},
        RefusalCase{"CountTooLarge", {"--start", "1", "--count", "32767"}, "0 to 32766 plates"},
        RefusalCase{"LastPlateTooLong",
                    {"--start", "999999999999999", "--count", "2"},
                    "at most 15 digits"},
        RefusalCase{
            "HugeStart", {"--start", std::string(300, '9'), "--count", "1"}, "at most 15 digits"},
        RefusalCase{"HeightTooLarge",
                    {"--start", "1", "--count", "1", "--height", "9000000000000000"},
                    "text height is too large"},
        RefusalCase{"HeightWithAComma",
                    {"--start", "1", "--count", "1", "--height", "0,125"},
                    "text height \"0,125\""},
        RefusalCase{"HeightOnlyAPoint",
                    {"--start", "1", "--count", "1", "--height", "."},
                    "text height \".\""},
        RefusalCase{"HeightTwoPointsIsOnlyAPoint",
                    {"--start", "1", "--count", "1", "--height", ".."},
                    "text height"},
        RefusalCase{"HeightWithADigitAfterTheSecondPoint",
                    {"--start", "1", "--count", "1", "--height", "1.2.3"},
                    "at most one decimal point among them"},
        RefusalCase{"ControlCharactersAreShownEscaped",
                    {"--start", "12\x1b[31mred\nline", "--count", "1"},
                    "the starting number \"12\\x1b[31mred\\nline\" must be"},
        RefusalCase{
            "QuotesInAValueAreEscaped", {"--start", "1\"2", "--count", "1"}, "\"1\\\"2\" must be"},
        RefusalCase{"ALongValueIsShortened",
                    {"--start", "1", "--count", std::string(5000, 'x')},
                    "x...xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\" (5000 bytes) must be digits"},
        RefusalCase{"UnknownOptionIsQuoted",
                    {"--start", "1", "--count", "1", "--b\aell"},
                    "\"--b\\x07ell\""},
        RefusalCase{
            "DepthNotInTheList", {"--start", "1", "--count", "1", "--depth", "0.002"}, ".001 .002"},
        RefusalCase{
            "ZsafeNotInTheList", {"--start", "1", "--count", "1", "--zsafe", ".05"}, ".025 .050"},
        RefusalCase{"FeedNotInTheList", {"--start", "1", "--count", "1", "--feed", "31"}, ".5 1 2"},
        RefusalCase{"DateNotInTheCalendar",
                    {"--start", "1", "--count", "1", "--date", "2027-02-29"},
                    "the job's date \"2027-02-29\" must be a calendar date, YYYY-MM-DD"},
        RefusalCase{"DateWithoutLeadingZeros",
                    {"--start", "1", "--count", "1", "--date", "2027-1-1"},
                    "must be a calendar date, YYYY-MM-DD"},
        RefusalCase{"DateInAnotherOrder",
                    {"--start", "1", "--count", "1", "--date", "01.01.2027"},
                    "must be a calendar date, YYYY-MM-DD"},
        RefusalCase{"DateOfYearZero",
                    {"--start", "1", "--count", "1", "--date", "0000-01-01"},
                    "must be a calendar date, YYYY-MM-DD"},
        RefusalCase{"OrientationNine",
                    {"--start", "1", "--count", "1", "--orientation", "9"},
                    "must be 1 to 8"},
        RefusalCase{"SpindleOnTheStandardProfile",
                    {"--start", "1", "--count", "1", "--spindle", "12000"},
                    "--spindle needs --controller linuxcnc or grbl"},
        RefusalCase{"SpindleAtZero",
                    {"--start", "1", "--count", "1", "--controller", "grbl", "--spindle", "0"},
                    "the spindle speed \"0\" must be 1 to 99999"},
        RefusalCase{"DwellNotANumber",
                    {"--start", "1", "--count", "1", "--controller", "grbl", "--spindle", "9000",
                     "--dwell", "2s"},
                    "must be a number of seconds"},
        // "G4 P1.2." is no number a controller reads: refused, not written.
        RefusalCase{"DwellWithTwoFullStops",
                    {"--start", "1", "--count", "1", "--controller", "grbl", "--spindle", "9000",
                     "--dwell", "1.2."},
                    "must be a number of seconds"},
        RefusalCase{"ParkBelowTheSafeZ",
                    {"--start", "1", "--count", "1", "--zsafe", ".250", "--park", "0,-4,.2"},
                    "The load position is below the safe Z"},
        RefusalCase{"ParkWithANegativeZ",
                    {"--start", "1", "--count", "1", "--park", "0,0,-1"},
                    "Z is a height above the work"},
        RefusalCase{"ParkWithTwoNumbers",
                    {"--start", "1", "--count", "1", "--park", "1,2"},
                    "must be X,Y,Z in inches"},
        RefusalCase{"ParkWithFourNumbers",
                    {"--start", "1", "--count", "1", "--park", "1,2,3,4"},
                    "must be X,Y,Z in inches"},
        RefusalCase{"ParkWithAnEmptyNumber",
                    {"--start", "1", "--count", "1", "--park", "1,,3"},
                    "must be X,Y,Z in inches"},
        RefusalCase{"ParkWithAPlusSign",
                    {"--start", "1", "--count", "1", "--park", "+1,2,3"},
                    "must be X,Y,Z in inches"},
        RefusalCase{"ZSideways", {"--start", "1", "--count", "1", "--z", "up"}, "plus or minus"},
        RefusalCase{
            "UnknownOption", {"--start", "1", "--count", "1", "--depht", ".002"}, "unknown option"},
        RefusalCase{"OptionTwice", {"--start", "1", "--start", "2", "--count", "1"}, "given twice"},
        RefusalCase{"ValueMissing", {"--count", "1", "--start"}, "needs a value"}),
    [](const auto& row) { return std::string(row.param.name); });

// folder_ / "" is the folder's path with a trailing separator, so the file name is empty and
// nothing may be made.
TEST_F(CommandLine, RefusesAnOutputPathWithoutAFileName) {
  const auto result = RunCli({"--start", "1", "--count", "1", "--output", (folder_ / "").string()});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("the file name is empty"), std::string::npos) << result.err;
  ExpectFolderHolds({});
}

// A job without --output is refused like any other missing value.
TEST_F(CommandLine, RefusesAMissingOutput) {
  const auto result = RunCli({"--start", "1", "--count", "1"});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("--output"), std::string::npos) << result.err;
}

// The old file is far longer than the new program, so matching the expected file exactly shows no
// old bytes remain past its end.
TEST_F(CommandLine, ReplacesAnExistingFileWhole) {
  const fs::path target = folder_ / "job.gc";
  std::ofstream(target, std::ios::binary) << std::string(100000, 'x');
  // Mode 0640. The replaced file must end with the same mode and not the new file's default.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const auto result = RunCli({"--start", "1234", "--count", "2", "--output", target.string()});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(result.out.empty());
  // Start 1234 with two plates is the job the expected file in the "safe-worked-example" folder
  // holds.
  EXPECT_EQ(ReadWhole(target),
            ReadWhole(fs::path(SERIAL_ENGRAVER_GOLDEN_DIR) / "safe-worked-example" / "expected.gc"));
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ExpectFolderHolds({"job.gc"});
}

// The name, the output path under the folder, and words naming why the write failed.
struct FailedWriteCase {
  const char* name;
  const char* output;  // relative to the test folder
  const char* reason;
  friend void PrintTo(const FailedWriteCase& row, std::ostream* out) { *out << row.name; }
};

class FailedWrites : public CommandLine, public testing::WithParamInterface<FailedWriteCase> {};

// Every row shares the same setup, so each one also shows that failing on one path disturbs none
// of the others.
TEST_P(FailedWrites, ExitOneNamingThePathAndTheReason) {
  fs::create_directories(folder_ / "a folder");
  std::ofstream(folder_ / "job.gc", std::ios::binary) << "previous program";
  // Two links that name each other, so following either one never ends.
  fs::create_symlink("loop2", folder_ / "loop1");
  fs::create_symlink("loop1", folder_ / "loop2");
  // A shared folder like /tmp, with a link someone else put there.
  fs::create_directories(folder_ / "shared");
  // Writable by everyone with the sticky bit (mode 1777), like /tmp.
  fs::permissions(folder_ / "shared", fs::perms::all | fs::perms::sticky_bit);
  fs::create_symlink("../job.gc", folder_ / "shared" / "theirs.gc");
  // lchown changes the link itself and not the job.gc it names. Only the superuser can hand it to
  // another user.
  const bool others_link =
      ::lchown((folder_ / "shared" / "theirs.gc").c_str(), kNobody, kNogroup) == 0;
  // Only the row that needs the other user's link is skipped; the others still run.
  if (std::string(GetParam().name) == "LinkOfAnotherUserInASharedFolder" && !others_link) {
    GTEST_SKIP() << "giving a link to another user needs the superuser";
  }
  const fs::path target = folder_ / GetParam().output;
  const auto result = RunCli({"--start", "1", "--count", "5", "--output", target.string()});
  EXPECT_EQ(result.status, 1);
  // The path must appear in the message exactly as Quoted writes it.
  EXPECT_NE(result.err.find(Quoted(target.string())), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(GetParam().reason), std::string::npos) << result.err;
  // The first newline must be the last byte, so the message is exactly one line.
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
  EXPECT_EQ(ReadWhole(folder_ / "job.gc"), "previous program");
  EXPECT_EQ(fs::read_symlink(folder_ / "loop1"), "loop2");
  EXPECT_EQ(fs::read_symlink(folder_ / "shared" / "theirs.gc"), "../job.gc");
  // Only the setup's names are listed: no temporary file and nothing new under the target's name.
  ExpectFolderHolds({"a folder", "job.gc", "loop1", "loop2", "shared"});
}

// 256 bytes: one more than the 255 that WritesTheLongestNameTheFileSystemAccepts expects to be
// accepted.
const std::string kLongName(256, 'n');
// 625 copies of "missing/" reach 5000 bytes; with "job.gc" that makes 5006, past Linux's 4096-byte
// PATH_MAX.
const std::string kLongPath = [] {
  std::string path;
  while (path.size() < 5000) {
    path += "missing/";
  }
  return path + "job.gc";
}();

// The rows keep pointers into kLongName and kLongPath, which are globals, so those pointers stay
// valid while the tests run.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedWrites,
    testing::Values(FailedWriteCase{"MissingFolder", "missing/job.gc", "does not exist"},
                    FailedWriteCase{"NameIsAFolder", "a folder", "is a folder"},
                    FailedWriteCase{"FileUsedAsAFolder", "job.gc/job.gc",
                                    "is a file, not a folder"},
                    FailedWriteCase{"FileUsedAsAFolderFurtherUp", "job.gc/more/job.gc",
                                    "is a file, not a folder"},
                    FailedWriteCase{"PathLongerThanTheSystemAllows", kLongPath.c_str(), "too long"},
                    FailedWriteCase{"NameLongerThanTheSystemAllows", kLongName.c_str(), "too long"},
                    FailedWriteCase{"LinkLoop", "loop1", "too many levels of symbolic links"},
                    FailedWriteCase{"LinkOfAnotherUserInASharedFolder", "shared/theirs.gc",
                                    "symbolic link in a shared folder"}),
    [](const auto& row) { return std::string(row.param.name); });

// A pipe (like a device) would be replaced by a plain file if the program were
// renamed over it: it is refused and stays what it was.
TEST_F(CommandLine, RefusesToReplaceAFileThatIsNotARegularFile) {
  // A named pipe made with mode 0600.
  const fs::path pipe = folder_ / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const auto result = RunCli({"--start", "1", "--count", "1", "--output", pipe.string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("\"" + pipe.string() + "\": it is not a regular file"),
            std::string::npos)
      << result.err;
  // symlink_status reads the path itself, so this shows it is still a pipe and was not replaced.
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
  ExpectFolderHolds({"pipe"});
}

// Writing through a symbolic link replaces the file it names; the link stays.
TEST_F(CommandLine, WritesThroughASymbolicLink) {
  // current.gc is an absolute link to programs/job.gc.
  fs::create_directories(folder_ / "programs");
  std::ofstream(folder_ / "programs" / "job.gc", std::ios::binary) << "previous program";
  fs::create_symlink(folder_ / "programs" / "job.gc", folder_ / "current.gc");
  const auto result =
      RunCli({"--start", "1234", "--count", "2", "--output", (folder_ / "current.gc").string()});
  EXPECT_EQ(result.status, 0) << result.err;
  // The link is still a link after the write, and the program went into the file it names.
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder_ / "current.gc")));
  EXPECT_EQ(ReadWhole(folder_ / "programs" / "job.gc"),
            ReadWhole(fs::path(SERIAL_ENGRAVER_GOLDEN_DIR) / "safe-worked-example" / "expected.gc"));
  ExpectFolderHolds({"current.gc", "programs"});
}

// A full disk, made with a file size limit that a new job log fits in but the
// program does not: the old program survives byte for byte.
TEST_F(CommandLine, AFullDiskLeavesTheOldProgramAndNoTemporaryFile) {
  const fs::path target = folder_ / "job.gc";
  std::ofstream(target, std::ios::binary) << "previous program";
  // 32766 is the largest count. The program then goes past the file size limit that ulimit sets.
  const auto result =
      RunCli({"--start", "1", "--count", "32766", "--output", target.string()}, "ulimit -f 256;");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find(target.string()), std::string::npos) << result.err;
  // "File too large" is the system's text for EFBIG, the error a write past the size limit gets.
  EXPECT_NE(result.err.find("File too large"), std::string::npos) << result.err;
  EXPECT_EQ(ReadWhole(target), "previous program");
  ExpectFolderHolds({"job.gc"});
}

// A link to a file not made yet: the file it names is made, the link stays.
TEST_F(CommandLine, WritesThroughALinkToAFileNotMadeYet) {
  // A relative link that names a file that does not exist yet.
  fs::create_directories(folder_ / "programs");
  fs::create_symlink("programs/job.gc", folder_ / "current.gc");
  const auto result =
      RunCli({"--start", "1234", "--count", "2", "--output", (folder_ / "current.gc").string()});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(fs::read_symlink(folder_ / "current.gc"), "programs/job.gc");
  EXPECT_EQ(ReadWhole(folder_ / "programs" / "job.gc"),
            ReadWhole(fs::path(SERIAL_ENGRAVER_GOLDEN_DIR) / "safe-worked-example" / "expected.gc"));
  ExpectFolderHolds({"current.gc", "programs"});
}

// Every name the file system takes can be written: the temporary file's name
// does not add to the target's.
TEST_F(CommandLine, WritesTheLongestNameTheFileSystemAccepts) {
  // A file name of 255 bytes. A temporary name made longer than this would fail where the target
  // itself fits.
  const fs::path target = folder_ / std::string(255, 'n');
  const auto result = RunCli({"--start", "1", "--count", "2", "--output", target.string()});
  EXPECT_EQ(result.status, 0) << result.err;
  ExpectFolderHolds({target.filename().string()});
}

// Run as the superuser, the new file keeps the old one's owner and group, and no
// set-user-ID, set-group-ID or sticky bit is carried onto a program.
TEST_F(CommandLine, KeepsTheOwnerAndDropsSetIdBits) {
  const fs::path target = folder_ / "job.gc";
  std::ofstream(target, std::ios::binary) << "previous program";
  // Skipped when not the superuser, since only the superuser can give a file to another user.
  if (::chown(target.c_str(), kNobody, kNogroup) != 0) {
    GTEST_SKIP() << "giving a file to another user needs the superuser";
  }
  // 07755 sets set-user-ID, set-group-ID, the sticky bit and 0755.
  ASSERT_EQ(::chmod(target.c_str(), 07755), 0);
  const auto result = RunCli({"--start", "1", "--count", "2", "--output", target.string()});
  EXPECT_EQ(result.status, 0) << result.err;
  struct stat written {};
  ASSERT_EQ(::stat(target.c_str(), &written), 0);
  EXPECT_EQ(written.st_uid, kNobody);
  EXPECT_EQ(written.st_gid, kNogroup);
  // Only 0755 is left: the three high bits are gone and the permission bits are kept.
  EXPECT_EQ(written.st_mode & 07777, 0755U);
  ExpectFolderHolds({"job.gc"});
}

// The write buffer is not on the stack: a small stack limit is enough.
TEST_F(CommandLine, RunsWithASmallStack) {
  // A stack limit of 256 set with ulimit -s, and the job must still match the expected file.
  const fs::path target = folder_ / "job.gc";
  const auto result =
      RunCli({"--start", "1234", "--count", "2", "--output", target.string()}, "ulimit -s 256;");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadWhole(target),
            ReadWhole(fs::path(SERIAL_ENGRAVER_GOLDEN_DIR) / "safe-worked-example" / "expected.gc"));
}

// The window's rule: full stops after the last digit are accepted and change nothing.
TEST_F(CommandLine, FullStopsAfterTheHeightsDigitsChangeNothing) {
  // Compared with "1.2...." being accepted, "1.2.3" is refused among the Refusals rows.
  const auto plain = RunCli({"--start", "7", "--count", "1", "--height", "1.2", "--output", "-"});
  const auto dotted =
      RunCli({"--start", "7", "--count", "1", "--height", "1.2....", "--output", "-"});
  EXPECT_EQ(dotted.status, 0) << dotted.err;
  EXPECT_EQ(dotted.out, plain.out);
}

// The date a job is dated by: the program's texts and its picture's carry it,
// a leap day included, and the week code takes the week's year.
struct DatedCase {
  // The format, the job's --date, and the text the first plate (number 7) must show.
  const char* name;
  const char* format;
  const char* date;
  const char* text;  // of the first plate
  friend void PrintTo(const DatedCase& row, std::ostream* out) { *out << row.name; }
};

class DatedJobs : public CommandLine, public testing::WithParamInterface<DatedCase> {};

// The program is written to standard output and the picture to plate.svg, so both can be checked.
TEST_P(DatedJobs, EngraveTheGivenDay) {
  const fs::path picture = folder_ / "plate.svg";
  const auto result = RunCli({"--start", "7", "--count", "1", "--no-log", "--format",
                              GetParam().format, "--date", GetParam().date, "--output", "-",
                              "--preview", picture.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  // The program must hold the first plate's text right after a ';' and end that line with CR LF.
  EXPECT_NE(result.out.find(std::string(";") + GetParam().text + "\r\n"), std::string::npos)
      << result.out;
  EXPECT_NE(ReadWhole(picture).find(GetParam().text), std::string::npos);
}

// 2028 is a leap year, so 31 December is day 366. 1 January 2027 is a Friday in week 53 of 2026,
// giving "2653". Monday 29 December 2025 is in week 1 of 2026, giving "2601".
INSTANTIATE_TEST_SUITE_P(
    Cases, DatedJobs,
    testing::Values(DatedCase{"LeapDay", "{YYYY}{MM}{DD}-{N}", "2028-02-29", "20280229-7"},
                    DatedCase{"LastDayOfALeapYear", "{YY}{DDD}-{N}", "2028-12-31", "28366-7"},
                    DatedCase{"NewYearInLastYearsWeek", "{YY}{WW}-{N}", "2027-01-01", "2653-7"},
                    DatedCase{"DecemberInNextYearsWeek", "{YY}{WW}-{N}", "2025-12-29",
                              "2601-7"}),
    [](const auto& row) { return std::string(row.param.name); });

// prefix is shell text run before the command (a ulimit); redirect sets where standard output
// goes. "PICTURE" and ">FILE" are filled in by the test.
struct StandardOutputCase {
  const char* name;
  std::vector<std::string> args;
  const char* prefix;
  const char* redirect;
  const char* message;
  friend void PrintTo(const StandardOutputCase& row, std::ostream* out) { *out << row.name; }
};

class StandardOutputFailures : public CommandLine,
                               public testing::WithParamInterface<StandardOutputCase> {};

// Exit 1 with the program's own message, never an abort; a file named beside it stays as it was.
TEST_P(StandardOutputFailures, ExitOneWithAMessage) {
  const fs::path picture = folder_ / "plate.svg";
  std::ofstream(picture, std::ios::binary) << "previous picture";
  std::vector<std::string> args = GetParam().args;
  // The placeholder "PICTURE" becomes the path of the picture already in the folder.
  for (std::string& arg : args) {
    arg = arg == "PICTURE" ? picture.string() : arg;
  }
  // "FILE" is a file in the test folder, for limits that need a real file.
  std::string redirect = GetParam().redirect;
  const bool to_file = redirect == ">FILE";
  if (to_file) {
    // The path is shell-quoted because the redirect is handed to the shell.
    redirect = ">" + testing_support::ShellQuoted((folder_ / "out.gc").string());
  }
  const auto result = RunCli(args, GetParam().prefix, redirect);
  EXPECT_EQ(result.status, 1) << result.err;
  // rfind at position 0 only matches at the start, so the message must begin with the program's
  // name.
  EXPECT_EQ(result.err.rfind("serial-engraver-cli: ", 0), 0U) << result.err;
  EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
  // The program failing must leave the picture beside it as it was.
  EXPECT_EQ(ReadWhole(picture), "previous picture");
  ExpectFolderHolds(to_file ? std::vector<std::string>{"out.gc", "plate.svg"}
                            : std::vector<std::string>{"plate.svg"});
}

// Five plates to standard output, small enough for /dev/full and a closed output to make the write
// fail.
const std::vector<std::string> kProgramToStandardOutput{"--start", "1",        "--count",
                                                        "5",       "--output", "-"};
// Kept out of the log: the file size limit would stop the log's reservation first.
const std::vector<std::string> kLargeProgramToStandardOutput{
    "--start", "1", "--count", "30000", "--output", "-", "--no-log"};

// /dev/full fails every write with "No space left on device". ">&-" closes standard output, giving
// "Bad file descriptor". ulimit -f 8 makes the 30000-plate program too large for its file.
INSTANTIATE_TEST_SUITE_P(
    Cases, StandardOutputFailures,
    testing::Values(
        StandardOutputCase{"ProgramToAFullDisk", kProgramToStandardOutput, "", ">/dev/full",
                           "No space left on device"},
        StandardOutputCase{"ProgramToAClosedOutput", kProgramToStandardOutput, "", ">&-",
                           "Bad file descriptor"},
        StandardOutputCase{"ProgramPastTheFileSizeLimit", kLargeProgramToStandardOutput,
                           "ulimit -f 8;", ">FILE", "File too large"},
        StandardOutputCase{
            "ProgramToAFullDiskLeavesThePicture",
            {"--start", "1", "--count", "5", "--output", "-", "--preview", "PICTURE"},
            "",
            ">/dev/full",
            "could not write the program to standard output"},
        StandardOutputCase{
            "ProgramToAClosedOutputLeavesThePicture",
            {"--start", "1", "--count", "5", "--output", "-", "--preview", "PICTURE"},
            "",
            ">&-",
            "Bad file descriptor"},
        StandardOutputCase{"PictureToAFullDisk",
                           {"--start", "1", "--count", "1", "--preview", "-"},
                           "",
                           ">/dev/full",
                           "could not write the preview to standard output"},
        StandardOutputCase{
            "HelpToAFullDisk", {"--help"}, "", ">/dev/full", "No space left on device"},
        StandardOutputCase{"HelpToAClosedOutput", {"--help"}, "", ">&-", "Bad file descriptor"},
        StandardOutputCase{
            "VersionToAFullDisk", {"--version"}, "", ">/dev/full", "No space left on device"},
        StandardOutputCase{
            "VersionToAClosedOutput", {"--version"}, "", ">&-", "Bad file descriptor"}),
    [](const auto& row) { return std::string(row.param.name); });

// A Z direction against the controller's convention is written, with a note.
TEST_F(CommandLine, NotesAZDirectionUnusualForTheController) {
  // The controller and --z options to add, and the note expected on standard error.
  struct Row {
    std::vector<std::string> args;
    const char* note;  // nullptr: no note
  };
  const std::vector<Row> rows{
      {{"--controller", "linuxcnc", "--z", "plus"},
       "note: into the work: +Z, unusual for LinuxCNC"},
      {{"--controller", "grbl", "--z", "plus"}, "note: into the work: +Z, unusual for GRBL"},
      {{"--controller", "grbl"}, nullptr},
      {{"--controller", "linuxcnc", "--z", "minus"}, nullptr},
      {{"--z", "minus"}, nullptr},
      {{}, nullptr},
  };
  // Each row is run on a one-plate job; the row's options are added after the common ones.
  for (const Row& row : rows) {
    std::vector<std::string> args{"--start", "1", "--count", "1", "--output", "-", "--no-log"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    const auto result = RunCli(args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_FALSE(result.out.empty());
    // Without a note, standard error must be empty. On failure the row's option count is printed
    // to show which row it was.
    if (row.note == nullptr) {
      EXPECT_EQ(result.err, "") << row.args.size();
    } else {
      EXPECT_NE(result.err.find(row.note), std::string::npos) << result.err;
    }
  }
}

TEST_F(CommandLine, HelpAndVersion) {
  const auto help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  // rfind at position 0 checks that the help starts with the usage line.
  EXPECT_EQ(help.out.rfind("Usage: serial-engraver-cli --start N --count N", 0), 0U) << help.out;
  const auto version = RunCli({"--version"});
  EXPECT_EQ(version.status, 0);
  // The whole version output: the program's name, kVersion and one newline.
  EXPECT_EQ(version.out, "serial-engraver-cli " + std::string(kVersion) + "\n");
}

}  // namespace
}  // namespace serial_engraver
