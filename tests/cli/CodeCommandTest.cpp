// The command line's Data Matrix and marking-rule options: what each value
// becomes, the values and combinations refused, and jobs refused before
// anything is written, with the words that name the limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CodeWords.h"
#include "cli/CommandLine.h"
#include "cli/ParseCommandLine.h"

namespace serial_engraver {
namespace {

// Puts a start, a count and output to standard output in front, so each row carries only the
// options under test.
std::vector<std::string_view> JobWith(std::vector<std::string_view> args) {
  args.insert(args.begin(), {"--start", "7", "--count", "2", "--output", "-"});
  return args;
}

// The test name, the options added to the job, and a check on the parsed Data Matrix settings.
// PrintTo makes gtest show the name instead of the struct's bytes.
struct StoredRow {
  const char* name;
  std::vector<std::string_view> args;
  std::function<bool(const CodeSettings&)> holds;
  friend void PrintTo(const StoredRow& row, std::ostream* out) { *out << row.name; }
};

class CodeOptionValue : public ::testing::TestWithParam<StoredRow> {};

// Only parses; no program is made. The row's check decides the result.
TEST_P(CodeOptionValue, ReachesTheCodeSettings) {
  const CommandRequest request = ParseCommandLine(JobWith(GetParam().args));
  EXPECT_TRUE(GetParam().holds(request.settings.code));
}

// Each case is named after its row, so the row names must be unique and usable as test names.
INSTANTIATE_TEST_SUITE_P(
    Rows, CodeOptionValue,
    ::testing::Values(
        StoredRow{"NoCodeWithoutTheOption", {}, [](const CodeSettings& c) { return !c.enabled; }},
        StoredRow{"CodeWithItsDefaults",
                  {"--code", "datamatrix"},
                  [](const CodeSettings& c) {
                    // Without --code-data, --code-size or --code-module, data and module stay
                    // empty and rows stays 0. The tool falls back to V90 and the place to Right.
                    return c.enabled && c.data.empty() && c.rows == 0 && c.module.empty() &&
                           c.tool == CodeTool::V90 && c.place == CodePlace::Right;
                  }},
        StoredRow{"DataTemplate",
                  {"--code", "datamatrix", "--code-data", "PN 4711/{TEXT}"},
                  [](const CodeSettings& c) { return c.data == "PN 4711/{TEXT}"; }},
        StoredRow{"Identifier",
                  {"--code", "datamatrix", "--code-uii", "0CVA5,PN-1/A"},
                  [](const CodeSettings& c) { return c.cage == "0CVA5" && c.part == "PN-1/A"; }},
        StoredRow{"SizeModuleToolPlace",
                  {"--code", "datamatrix", "--code-size", "16", "--code-module", ".015",
                   "--code-tool", "flat:.012", "--code-at", "below"},
                  [](const CodeSettings& c) {
                    // The module and the flat tool's diameter are kept as the text typed (".015",
                    // ".012"). "flat:.012" is split into the Flat tool and its diameter.
                    return c.rows == 16 && c.module == ".015" && c.tool == CodeTool::Flat &&
                           c.flat_diameter == ".012" && c.place == CodePlace::Below;
                  }},
        StoredRow{"V60", {"--code", "datamatrix", "--code-tool", "v60"},
                  [](const CodeSettings& c) { return c.tool == CodeTool::V60; }}),
    [](const ::testing::TestParamInfo<StoredRow>& row) { return std::string(row.param.name); });

// Each of the two names sets its own rules; with no --rules option the job has MarkingRules::None.
TEST(RulesOption, SetsTheRules) {
  EXPECT_EQ(ParseCommandLine(JobWith({"--rules", "atf"})).settings.rules, MarkingRules::Atf);
  EXPECT_EQ(ParseCommandLine(JobWith({"--rules", "mil130"})).settings.rules, MarkingRules::Mil130);
  EXPECT_EQ(ParseCommandLine(JobWith({})).settings.rules, MarkingRules::None);
}

// The name, the options added to the job, and words that must appear somewhere in the refusal's
// message.
struct RefusedRow {
  const char* name;
  std::vector<std::string_view> args;
  std::string words;  // what the refusal says
  friend void PrintTo(const RefusedRow& row, std::ostream* out) { *out << row.name; }
};

class CodeOptionRefused : public ::testing::TestWithParam<RefusedRow> {};

// ParseCommandLine must throw a Refusal. An exception of another type is not caught here, so gtest
// reports it as a failure.
TEST_P(CodeOptionRefused, SaysWhy) {
  try {
    (void)ParseCommandLine(JobWith(GetParam().args));
    // Reached only when parsing went through, which this row must not allow.
    ADD_FAILURE() << "accepted";
  } catch (const Refusal& refusal) {
    EXPECT_NE(std::string(refusal.what()).find(GetParam().words), std::string::npos)
        << refusal.what();
  }
}

// These options are refused while the command line is read: a detail without --code, values
// outside their lists, and options that exclude each other.
INSTANTIATE_TEST_SUITE_P(
    Rows, CodeOptionRefused,
    ::testing::Values(
        RefusedRow{"ADetailWithoutTheCode", {"--code-module", ".02"},
                   "--code-module goes with --code datamatrix"},
        RefusedRow{"AnotherSymbology", {"--code", "qr"}, "the code \"qr\" must be datamatrix"},
        RefusedRow{"DataAndIdentifierTogether",
                   {"--code", "datamatrix", "--code-data", "{TEXT}", "--code-uii", "0CVA5,1"},
                   "--code-data and --code-uii cannot go together"},
        RefusedRow{"AnUnknownField", {"--code", "datamatrix", "--code-data", "{X}"},
                   "has the field \"{X}\""},
        RefusedRow{"ACageOfFourCharacters", {"--code", "datamatrix", "--code-uii", "0CVA,12"},
                   "the CAGE code must be five capital letters and digits"},
        RefusedRow{"AnIdentifierWithoutAPart", {"--code", "datamatrix", "--code-uii", "0CVA5"},
                   "the part number is missing"},
        RefusedRow{"ASizeThatIsNoSquare", {"--code", "datamatrix", "--code-size", "11"},
                   "the code size \"11\" is not one of: 10 12 14"},
        RefusedRow{"AModuleOfZero", {"--code", "datamatrix", "--code-module", "0"},
                   "the code module \"0\" must be a length"},
        RefusedRow{"AnUnknownTool", {"--code", "datamatrix", "--code-tool", "v45"},
                   "the code tool \"v45\" must be v90, v60 or flat:DIAMETER"},
        RefusedRow{"AFlatToolWithoutDiameter", {"--code", "datamatrix", "--code-tool", "flat:"},
                   "the code tool \"flat:\""},
        RefusedRow{"UnknownRules", {"--rules", "iso"}, "the marking rules \"iso\" must be atf or mil130"},
        RefusedRow{"ClassicCannotCarryACode", {"--classic", "--code", "datamatrix"},
                   "cannot carry --code"}),
    [](const ::testing::TestParamInfo<RefusedRow>& row) { return std::string(row.param.name); });

// Jobs whose options parse but which fail the marking rules or the code's limits when the job is
// run. words is the whole message.
struct JobRefusalRow {
  const char* name;
  std::vector<std::string_view> args;
  std::string words;
  friend void PrintTo(const JobRefusalRow& row, std::ostream* out) { *out << row.name; }
};

class CodeJobRefused : public ::testing::TestWithParam<JobRefusalRow> {};

// RunCommandLine runs in this process. Each row writes to its own file in the temporary folder, so
// rows cannot see each other's output.
TEST_P(CodeJobRefused, WritesNothingAndNamesTheLimit) {
  const std::filesystem::path output =
      std::filesystem::temp_directory_path() / ("serial-engraver-code-" + std::string(GetParam().name) + ".nc");
  // Cleared first, so the check at the end shows this run made no file.
  std::filesystem::remove(output);
  std::vector<std::string_view> args = GetParam().args;
  const std::string path = output.string();
  // Plate 1234 comes first, which is why the messages below quote "1234" and "SN.1234".
  args.insert(args.begin(), {"--start", "1234", "--count", "2", "--no-log", "--output", path});
  std::ostringstream out;
  std::ostringstream err;
  // A refusal, not a write failure: it must come before the output file is opened.
  EXPECT_EQ(RunCommandLine(args, out, err), ExitStatus::Refused);
  // Compared whole: the program's name, the words and one newline, with nothing else on standard
  // error.
  EXPECT_EQ(err.str(), "serial-engraver-cli: " + GetParam().words + "\n");
  EXPECT_FALSE(std::filesystem::exists(output));
}

// With no --depth, the job's depth of 0.002 in falls below ATF's .003 in. AtfHeight raises the
// depth so height is the first limit met. The millimetre row reports in the job's units. For
// FlatToolTooLarge, dots 0.03 in across fit modules from 0.03 / 1.05 ≈ 0.0286 in to 0.03 / 0.6 =
// 0.05 in, and the module of 0.02 in falls outside.
INSTANTIATE_TEST_SUITE_P(
    Rows, CodeJobRefused,
    ::testing::Values(
        JobRefusalRow{"AtfDepth", {"--rules", "atf"},
                      "The job breaks the ATF marking rules (--rules atf): they ask for text at "
                      "least .003 in (0.08 mm) deep; this job has 0.002 in."},
        JobRefusalRow{"AtfHeight", {"--rules", "atf", "--depth", ".003", "--height", ".060"},
                      "The job breaks the ATF marking rules (--rules atf): they ask for text at "
                      "least 1/16 in (1.6 mm) high; this job has 0.06 in."},
        JobRefusalRow{"Mil130Module", {"--rules", "mil130", "--code", "datamatrix", "--code-module", ".03"},
                      "The job breaks the MIL-STD-130 marking rules (--rules mil130): they ask "
                      "for Data Matrix modules of at most .025 in (0.635 mm); this job has 0.03 in."},
        JobRefusalRow{"Mil130HeightInMillimetres", {"--units", "mm", "--rules", "mil130", "--height", "2"},
                      "The job breaks the MIL-STD-130 marking rules (--rules mil130): they ask "
                      "for text at least .08 in (2.032 mm) high; this job has 2 mm."},
        JobRefusalRow{"FlatToolTooLarge",
                      {"--code", "datamatrix", "--code-tool", "flat:.03"},
                      "The Data Matrix module 0.02 in cannot be milled by this tool: its dots "
                      "would be 0.03 in across, and a reader grades dots of 60% to 105% of the "
                      "module. The smallest module that works is 0.0286 in, the largest 0.05 in: "
                      "give another --code-module or --code-tool."},
        JobRefusalRow{"DataTooLongForTheSize", {"--code", "datamatrix", "--code-size", "10",
                                                "--code-data", "ABCDEFGH{TEXT}"},
                      "The data of the plate engraved \"1234\" does not fit the Data Matrix size "
                      "asked for (or any): give a larger --code-size, or none, or shorter "
                      "--code-data."},
        JobRefusalRow{"SerialThatCannotBeAnIdentifier",
                      {"--code", "datamatrix", "--code-uii", "0CVA5,1234", "--format", "SN.{N}"},
                      "The plate engraved \"SN.1234\" cannot carry the unique identifier: its "
                      "serial has the character \".\", and an identifier takes capital letters, "
                      "digits, - and / only. Give a --format without it."}),
    [](const ::testing::TestParamInfo<JobRefusalRow>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace serial_engraver
