// --result json through the real command line: one object a script reads with a
// JSON parser, for every way a run ends (written, refused, failed, a job voided
// or released), with the values a script acts on: the job's number, the log, the
// program's file, size and SHA-256, every part's load, slot and text, and for a
// refusal the reason's name and the sentence printed for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/CommandResult.h"
#include "cli/JsonWriter.h"
#include "joblog/FileDigest.h"
#include "joblog/JobLog.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/ScratchFolderTest.h"

namespace serial_engraver {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ProcessResult;
using testing_support::ReadWhole;
using testing_support::RunCli;

constexpr std::string_view kPrefix = "serial-engraver-cli: ";

// The answer is the last line of its stream; anything before it is the
// program or the messages.
json LastLine(const std::string& text) {
  // Each stream checked here ends with the answer followed by a single newline; an empty stream
  // fails this expectation.
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n') << "the answer ends its line";
  // The final newline is dropped first, so rfind finds the break before the answer rather than the
  // one after it.
  const std::string body = text.substr(0, text.size() - 1);
  const std::size_t start = body.rfind('\n');
  // With no earlier line break the whole stream is the answer; otherwise only the text after the
  // last break is parsed, and json::parse throws if that line is not one JSON value.
  return json::parse(start == std::string::npos ? body : body.substr(start + 1));
}

// Each test starts with a fresh log, made in SetUp by a plain run with no --result, so every run
// in the test meets a log that is already there.
class CommandLineJsonResult : public testing_support::ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    // ASSERT stops the test here if the log could not be made, since every later run names it.
    ASSERT_EQ(RunCli({"--create-log", "--log", Log().string()}).status, 0);
  }

  // The log lives in the scratch folder, so each test has its own.
  [[nodiscard]] fs::path Log() const { return folder_ / "jobs.sqlite"; }

  // A run against the test's log, answering in JSON; "{folder}" in an argument
  // is the scratch folder.
  ProcessResult Run(std::vector<std::string> args) {
    // Only the first "{folder}" in each argument is replaced; 8 is the length of "{folder}".
    for (std::string& arg : args) {
      if (const std::size_t at = arg.find("{folder}"); at != std::string::npos) {
        arg.replace(at, 8, folder_.string());
      }
    }
    // These options go after the test's own, so every run uses this test's log and answers in
    // JSON.
    args.insert(args.end(), {"--log", Log().string(), "--result", "json"});
    return RunCli(args);
  }

  // A job of plates first.. written to folder_/file, with no answer asked for.
  void Job(const std::string& first, const std::string& count, const std::string& file) {
    // This run has no --result, so only its status is checked; a job made here takes the next job
    // number in the log.
    ASSERT_EQ(RunCli({"--start", first, "--count", count, "--output", (folder_ / file).string(),
                      "--log", Log().string()})
                  .status,
              0);
  }
};

struct OutcomeCase {
  const char* name;
  std::vector<std::string> args;
  // The exit status the rows expect: 0 for a run that ends well, 1 for a write that failed, 2 for
  // any refusal.
  int status;
  // The word the answer's "outcome" key holds, such as written, refused, failed, void, released,
  // exported or log-made.
  const char* outcome;
  const char* problem;             // "" for a run that ends well
  const char* message;             // the start of the sentence, "" for a run that ends well
  bool on_standard_error = false;  // the program (or the CSV) has standard output
  bool damaged_log = false;
  friend void PrintTo(const OutcomeCase& row, std::ostream* out) { *out << row.name; }
};

class CommandLineJsonOutcomes : public CommandLineJsonResult,
                                public testing::WithParamInterface<OutcomeCase> {};

// Each row follows a written job of 1001 to 1003 (job 1 of the log).
TEST_P(CommandLineJsonOutcomes, AnswerWithTheStatusTheOutcomeTheProblemsNameAndItsSentence) {
  const OutcomeCase& row = GetParam();
  Job("1001", "3", "first.gc");
  // The log is cut to nothing and filled with 3000 bytes, so the run meets a file it cannot read
  // as a log and must refuse with Corrupt.
  if (row.damaged_log) {
    std::ofstream(Log(), std::ios::binary | std::ios::trunc) << std::string(3000, '\x7f');
  }
  const ProcessResult run = Run(row.args);
  EXPECT_EQ(run.status, row.status) << run.err;
  // When the program or the CSV goes to standard output, the answer is the last line of standard
  // error, after the messages.
  const std::string& stream = row.on_standard_error ? run.err : run.out;
  const json answer = LastLine(stream);
  EXPECT_EQ(answer.at("status"), row.status);
  EXPECT_EQ(answer.at("outcome"), row.outcome);
  // A run that ends well carries neither key, not even as null or as an empty string.
  if (std::string_view(row.problem).empty()) {
    EXPECT_FALSE(answer.contains("problem")) << answer;
    EXPECT_FALSE(answer.contains("message")) << answer;
    return;
  }
  EXPECT_EQ(answer.at("problem"), row.problem);
  const std::string message = answer.at("message");
  // Rows give only the start of the sentence, so numbers and paths after it may vary.
  EXPECT_TRUE(message.starts_with(row.message)) << message;
  // The sentence as standard error prints it, without the program's name.
  EXPECT_NE(run.err.find(std::string(kPrefix) + message.substr(0, message.find('\n'))),
            std::string::npos)
      << message << "\n"
      << run.err;
  // The answer's message carries no trailing newline, even when it spans lines.
  EXPECT_FALSE(message.ends_with("\n"));
  if (!row.on_standard_error) {
    // Exactly one newline on standard output means it holds the answer and nothing else.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1)
        << "the answer alone: " << run.out;
  }
}

// Job 1 has plates 1 to 3. So starting at 1003 repeats one of its serials, plate 4 is outside it,
// and releasing it is refused because it was written. Creating the log again still ends with
// status 0, although SetUp already made it.
INSTANTIATE_TEST_SUITE_P(
    Rows, CommandLineJsonOutcomes,
    testing::Values(
        OutcomeCase{"Written",
                    {"--start", "7", "--count", "2", "--output", "{folder}/a.gc"},
                    0,
                    "written",
                    "",
                    ""},
        OutcomeCase{"WrittenToStandardOutput",
                    {"--start", "7", "--count", "2", "--output", "-"},
                    0,
                    "written",
                    "",
                    "",
                    true},
        OutcomeCase{
            "RefusedForItsTextHeight",
            {"--start", "7", "--count", "2", "--height", ".001", "--output", "{folder}/a.gc"},
            2,
            "refused",
            "TextHeightTooSmall",
            "The text height is below the smallest, "},
        OutcomeCase{"RefusedForRepeats",
                    {"--start", "1003", "--count", "2", "--output", "{folder}/a.gc"},
                    2,
                    "refused",
                    "Repeats",
                    "serial 1003 was engraved before, by this job:\n  job 1: 1001 to 1003"},
        OutcomeCase{"WriteFailedForAMissingFolder",
                    {"--start", "7", "--count", "2", "--output", "{folder}/none/a.gc"},
                    1,
                    "failed",
                    "FolderMissing",
                    "Could not write"},
        OutcomeCase{"RefusedForADamagedLog",
                    {"--start", "7", "--count", "2", "--output", "{folder}/a.gc"},
                    2,
                    "refused",
                    "Corrupt",
                    "the job log",
                    false,
                    true},
        OutcomeCase{"RefusedCommandLine",
                    {"--start", "7a", "--count", "2", "--output", "{folder}/a.gc"},
                    2,
                    "refused",
                    "Usage",
                    "the starting number \"7a\" must be digits 0 to 9 only"},
        OutcomeCase{"Void", {"--void", "1", "--reason", "scrapped"}, 0, "void", "", ""},
        OutcomeCase{"VoidOfNoSuchJob",
                    {"--void", "9", "--reason", "scrapped"},
                    2,
                    "refused",
                    "NoSuchJob",
                    "the job log"},
        OutcomeCase{"VoidOfPlates",
                    {"--void", "1", "--plates", "3,1", "--reason", "chipped"},
                    0,
                    "void",
                    "",
                    ""},
        OutcomeCase{"VoidOfAPlateOutsideTheJob",
                    {"--void", "1", "--plates", "2,4", "--reason", "chipped"},
                    2,
                    "refused",
                    "PlateOutside",
                    "plate 4 is not a plate of job 1, which has plates 1 to 3"},
        OutcomeCase{"VoidOfPlatesOfNoSuchJob",
                    {"--void", "9", "--plates", "1", "--reason", "chipped"},
                    2,
                    "refused",
                    "NoSuchJob",
                    "the job log"},
        OutcomeCase{"ReleaseOfAWrittenJob",
                    {"--release", "1", "--reason", "never cut"},
                    2,
                    "refused",
                    "WrongState",
                    "job 1 is written: its program may have been cut"},
        OutcomeCase{"ExportToStandardOutput", {"--log-export", "-"}, 0, "exported", "", "", true},
        OutcomeCase{"ExportToAMissingFolder",
                    {"--log-export", "{folder}/none/jobs.csv"},
                    1,
                    "failed",
                    "FolderMissing",
                    "Could not write"},
        OutcomeCase{"CreateLogOfALogThatIsThere", {"--create-log"}, 0, "log-made", "", ""}));

TEST_F(CommandLineJsonResult, AWrittenJobNamesItsNumberTheLogTheProgramsDigestAndEveryPart) {
  // This first job takes number 1, so the run under test must answer as job 2.
  Job("1", "2", "first.gc");
  const fs::path program = folder_ / "plates.gc";
  // With --digits 4 and "SN-{N}", a count of 3 from 998 gives SN-0998, SN-0999 and SN-1000; the
  // third text shows the number passing 999 while keeping four digits.
  const ProcessResult run = Run({"--start", "998", "--count", "3", "--digits", "4", "--format",
                                 "SN-{N}", "--output", program.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const json answer = LastLine(run.out);
  EXPECT_EQ(answer.at("job"), 2);
  EXPECT_EQ(answer.at("log"), Log().string());
  const std::string bytes = ReadWhole(program);
  EXPECT_EQ(answer.at("program").at("file"), program.string());
  // The size is the byte count of the file as read back from disk, and the digest is computed over
  // those same bytes.
  EXPECT_EQ(answer.at("program").at("size"), bytes.size());
  EXPECT_EQ(answer.at("program").at("sha256"), joblog::DigestBytes(bytes).sha256);
  const json parts = answer.at("parts");
  ASSERT_EQ(parts.size(), 3U);
  for (std::size_t i = 0; i < 3; ++i) {
    // With no grid given, each plate is a load of its own in slot 1, so loads run 1, 2, 3.
    EXPECT_EQ(parts[i].at("load"), i + 1);
    EXPECT_EQ(parts[i].at("slot"), 1);
  }
  EXPECT_EQ(parts[0].at("text"), "SN-0998");
  EXPECT_EQ(parts[2].at("text"), "SN-1000");
  for (const json& part : parts) {
    // The texts the program engraves, as its comment before each plate names them.
    EXPECT_NE(bytes.find(";" + part.at("text").get<std::string>() + "\r\n"), std::string::npos)
        << part;
  }
  // What the answer says is what the log holds.
  auto log = joblog::JobLog::Open(Log(), joblog::Creation::Never);
  ASSERT_TRUE(log.ok());
  // All() lists the jobs in id order here, so index 1 is the job this run wrote.
  const auto jobs = log->All().value();
  ASSERT_EQ(jobs.size(), 2U);
  EXPECT_EQ(jobs[1].id, 2);
  EXPECT_EQ(jobs[1].sha256, answer.at("program").at("sha256"));
}

TEST_F(CommandLineJsonResult, AProgramOnStandardOutputIsLeftAloneAndTheAnswerFollowsTheMessages) {
  // With --output "-" the program fills standard output, so the answer has to go to standard
  // error.
  const ProcessResult run = Run({"--start", "5", "--count", "1", "--output", "-"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json answer = LastLine(run.err);
  EXPECT_EQ(answer.at("program").at("file"), "-");
  // The digest of everything captured on standard output equals the program's digest, so no
  // message or answer was mixed into it.
  EXPECT_EQ(answer.at("program").at("sha256"), joblog::DigestBytes(run.out).sha256)
      << "standard output holds the program alone";
  EXPECT_EQ(answer.at("parts").at(0).at("text"), "5");
}

TEST_F(CommandLineJsonResult, AJobKeptOutOfTheLogHasNoNumberAndNoDigest) {
  // --no-log keeps the job out of the log.
  const ProcessResult run =
      Run({"--start", "5", "--count", "1", "--output", (folder_ / "a.gc").string(), "--no-log"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json answer = LastLine(run.out);
  // With no log entry there is no job number, and the program's size and digest are null rather
  // than missing, though the file itself is written.
  EXPECT_TRUE(answer.at("job").is_null());
  EXPECT_TRUE(answer.at("program").at("size").is_null());
  EXPECT_TRUE(answer.at("program").at("sha256").is_null());
  EXPECT_EQ(answer.at("parts").size(), 1U);
}

TEST_F(CommandLineJsonResult, AVoidAndAReleaseNameTheJobItsStateAndTheReasonAsGiven) {
  // Job 1, with serials 1 to 5, is the job that gets voided.
  Job("1", "5", "a.gc");
  {
    // A reservation whose program never reached a machine, for the release.
    auto log = joblog::JobLog::Open(Log(), joblog::Creation::IfMissing);
    ASSERT_TRUE(log.ok());
    // The reserved job copies job 1's record with new serials 10 to 14. It must come out as job 2,
    // since the release below names that number.
    joblog::JobRecord stranded = log->All().value()[0];
    stranded.first_serial = "10";
    stranded.last_serial = "14";
    auto reserved = log->Reserve(stranded, {}, false);
    ASSERT_TRUE(reserved.ok()) << reserved.error().detail;
    ASSERT_EQ(reserved->id, 2);
  }
  // Quotes, backslashes, control characters and UTF-8 come back exactly.
  const std::string reason = "bent \"A\\B\"\ttab\x01 \xc3\xa9\xe2\x82\xac";
  const ProcessResult voided = Run({"--void", "1", "--reason", reason});
  ASSERT_EQ(voided.status, 0) << voided.err;
  const json void_answer = LastLine(voided.out);
  EXPECT_EQ(void_answer.at("job"), 1);
  EXPECT_EQ(void_answer.at("state"), "void");
  EXPECT_EQ(void_answer.at("reason"), reason);
  EXPECT_EQ(void_answer.at("log"), Log().string());

  // Releasing the reserved job 2 succeeds, where the outcome rows show that releasing the written
  // job 1 is refused as WrongState.
  const ProcessResult released = Run({"--release", "2", "--reason", "stopped"});
  ASSERT_EQ(released.status, 0) << released.err;
  const json release_answer = LastLine(released.out);
  EXPECT_EQ(release_answer.at("outcome"), "released");
  EXPECT_EQ(release_answer.at("job"), 2);
  EXPECT_EQ(release_answer.at("state"), "released");
}

TEST_F(CommandLineJsonResult, AVoidOfPlatesNamesThePlatesAndAPlateVoidTwiceIsRefused) {
  Job("1", "5", "a.gc");
  // Plates are given as 4,2 and the answer keeps that order.
  const ProcessResult voided = Run({"--void", "1", "--plates", "4,2", "--reason", "cracked"});
  ASSERT_EQ(voided.status, 0) << voided.err;
  const json answer = LastLine(voided.out);
  EXPECT_EQ(answer.at("outcome"), "void");
  EXPECT_EQ(answer.at("job"), 1);
  EXPECT_EQ(answer.at("state"), "void");
  EXPECT_EQ(answer.at("reason"), "cracked");
  // The comparison is against the array [4,2] exactly, so a sorted [2,4] would fail.
  EXPECT_EQ(answer.at("plates"), json::parse("[4,2]"));
  // Plate 2 is already void, so this run is refused with status 2 and changes nothing.
  const ProcessResult twice = Run({"--void", "1", "--plates", "2", "--reason", "again"});
  EXPECT_EQ(twice.status, 2);
  const json refused = LastLine(twice.out);
  EXPECT_EQ(refused.at("problem"), "PlateVoidAlready");
  EXPECT_EQ(refused.at("message"), "plate 2 of job 1 is void already; nothing was changed");
  // Voiding the whole job after some plates were voided still succeeds.
  ASSERT_EQ(Run({"--void", "1", "--reason", "all of them"}).status, 0);
  // Once the whole job is void, voiding a plate is refused as WrongState, and the answer still
  // reports the job's state.
  const json whole = LastLine(Run({"--void", "1", "--plates", "1", "--reason", "x"}).out);
  EXPECT_EQ(whole.at("problem"), "WrongState");
  EXPECT_EQ(whole.at("state"), "void");
}

TEST_F(CommandLineJsonResult, WithoutTheOptionStandardOutputStaysEmptyAndOnlyJsonIsTaken) {
  const std::string file = (folder_ / "a.gc").string();
  // Without --result, a run that writes to a file prints nothing on either stream.
  const ProcessResult plain =
      RunCli({"--start", "5", "--count", "1", "--output", file, "--log", Log().string()});
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.out, "");
  EXPECT_EQ(plain.err, "");
  const ProcessResult other = RunCli({"--start", "6", "--count", "1", "--output", file, "--log",
                                      Log().string(), "--result", "xml"});
  // Any --result value other than json is refused with status 2 before any answer is printed, so
  // standard output stays empty.
  EXPECT_EQ(other.status, 2);
  EXPECT_NE(other.err.find("the result \"xml\" must be json"), std::string::npos) << other.err;
  EXPECT_EQ(other.out, "");
}

struct StringCase {
  const char* name;
  std::string text;
  // Usually the same as text; it differs only for bytes that are not UTF-8.
  std::string parsed;  // what a JSON parser reads back
  friend void PrintTo(const StringCase& row, std::ostream* out) { *out << row.name; }
};

class CliJsonStrings : public testing::TestWithParam<StringCase> {};

TEST_P(CliJsonStrings, ReadBackByAParserAsTheTextWithNoRawControlCharacter) {
  // JsonString, from the JSON writer, returns the quoted JSON text for a string, which json::parse
  // must accept as one string value.
  const std::string written = JsonString(GetParam().text);
  EXPECT_EQ(json::parse(written).get<std::string>(), GetParam().parsed) << written;
  // No byte below 0x20 and no 0x7f may appear raw, so every control character must come out
  // escaped.
  for (const char c : written) {
    EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == '\x7f') << written;
  }
}

// The control-character row uses the length constructor because it holds a NUL byte. The last row
// shows that bytes which are not UTF-8 are read back as a literal backslash, x and two uppercase
// hex digits.
INSTANTIATE_TEST_SUITE_P(
    Rows, CliJsonStrings,
    testing::Values(StringCase{"Plain", "SN-1001", "SN-1001"}, StringCase{"Empty", "", ""},
                    StringCase{"QuotesAndBackslashes", "a\"b\\c", "a\"b\\c"},
                    StringCase{"ControlCharacters", std::string("\x00\x01\n\t\x1b\x1f\x7f", 7),
                               std::string("\x00\x01\n\t\x1b\x1f\x7f", 7)},
                    StringCase{"Utf8", "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
                               "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
                    StringCase{"BytesThatAreNotUtf8", "/jobs/\xe9t\xe9.gc",
                               "/jobs/\\xE9t\\xE9.gc"}));

// A script run from another folder finds the file: the answer names it as the log does.
TEST(CliJsonFileNames, AreAbsoluteAndStandardOutputStaysADash) {
  // "-" stands for standard output and is never turned into a path.
  EXPECT_EQ(ResultFileName("-"), "-");
  // A relative name is joined to the current folder.
  EXPECT_EQ(ResultFileName("plates.gc"), (fs::current_path() / "plates.gc").string());
  // An absolute name is kept as written, with ".." left in place.
  EXPECT_EQ(ResultFileName("/jobs/../plates.gc"), "/jobs/../plates.gc") << "no link is followed";
}

}  // namespace
}  // namespace serial_engraver
