// The fixture's options on the command line: the options that go together, and
// every check of the fixture refused with its words before anything is written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ProcessRunner.h"

namespace serial_engraver {
namespace {

using testing_support::RunCli;

// Shared by both suites: for the refusals, said is looked for in standard error; for the code
// cases, it is looked for in the program on standard output.
struct FixtureCommandCase {
  const char* name;
  std::vector<std::string> args;
  std::string said;  // a part of the refusal
  friend void PrintTo(const FixtureCommandCase& row, std::ostream* out) { *out << row.name; }
};

// A slot list file of the test's own; "{list}" in a row's arguments names it.
std::string SlotList(const char* text) {
  // The name depends only on the process id, so every call within one run gives the same path and
  // overwrites the earlier file; each test removes it after its run.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("serial-engraver-slots-" + std::to_string(::getpid()) + ".csv");
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // program is started; binary mode keeps the \n endings unchanged.
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

class FixtureCommand : public testing::TestWithParam<FixtureCommandCase> {};

TEST_P(FixtureCommand, RefusesWithItsWordsAndWritesNothing) {
  // Base command: twelve numbers from 1, the program to standard output and no job log; the row's
  // options are appended after these.
  std::vector<std::string> args = {"--start", "1", "--count", "12", "--output", "-", "--no-log"};
  std::string list;
  for (const std::string& arg : GetParam().args) {
    if (arg == "{list}") {
      list = SlotList("X,Y\n0,0\n2,0\n2;1\n");
    }
    args.push_back(arg == "{list}" ? list : arg);
  }
  const auto result = RunCli(args);
  if (!list.empty()) {
    // The list is removed right after the run, before any expectation is checked.
    std::filesystem::remove(list);
  }
  // Every refusal row shares exit status 2 and an empty standard output.
  EXPECT_EQ(result.status, 2) << result.err;
  EXPECT_NE(result.err.find(GetParam().said), std::string::npos) << result.err;
  EXPECT_TRUE(result.out.empty());
}

// A code goes with every layout: each part's dots are milled at its own slot.
class CodeOnAFixture : public testing::TestWithParam<FixtureCommandCase> {};

TEST_P(CodeOnAFixture, IsWrittenWithADrillingCycleInEverySlot) {
  // Three parts with a datamatrix code for linuxcnc; the G81 drilling cycles below are counted
  // against these three parts.
  std::vector<std::string> args = {"--controller", "linuxcnc", "--start",  "1",
                                   "--count",      "3",        "--output", "-",
                                   "--no-log",     "--code",   "datamatrix"};
  std::string list;
  for (const std::string& arg : GetParam().args) {
    if (arg == "{list}") {
      // Slots at (0,0), (3,0) and (0,2): the third part goes to X0 Y2, the text the SlotList row
      // expects.
      list = SlotList("X,Y\n0,0\n3,0\n0,2\n");
    }
    args.push_back(arg == "{list}" ? list : arg);
  }
  const auto result = RunCli(args);
  if (!list.empty()) {
    std::filesystem::remove(list);
  }
  ASSERT_EQ(result.status, 0) << result.err;
  // One cycle per part, the first of the third part's over its slot.
  std::size_t cycles = 0;
  // Restarting the search one byte after each hit counts every "G81 " in the program; three parts
  // must give exactly three.
  for (std::size_t at = result.out.find("G81 "); at != std::string::npos;
       at = result.out.find("G81 ", at + 1)) {
    ++cycles;
  }
  EXPECT_EQ(cycles, 3u) << result.out;
  EXPECT_NE(result.out.find(GetParam().said), std::string::npos) << result.out;
}

// Grid 3x1 with pitch 3,0 puts the slots at X0, X3 and X6, so the third part's move is to X6 Y0;
// with offsets, the third part is selected by G56.
INSTANTIATE_TEST_SUITE_P(
    Accepted, CodeOnAFixture,
    testing::Values(FixtureCommandCase{"Grid",
                                       {"--grid", "3x1", "--pitch", "3,0"},
                                       "G90 G0 X6 Y0\n"},
                    FixtureCommandCase{"SlotList", {"--slots", "{list}"}, "G90 G0 X0 Y2\n"},
                    FixtureCommandCase{"Offsets", {"--offsets", "G54,G55,G56"}, "\nG56\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// The 3x2 grid has six slots, so --skip 3,7 is refused for 7 alone. Pitch .1 is narrower than the
// 0.186 in a text needs, while .3 clears the text but not a text with its code beside it.
INSTANTIATE_TEST_SUITE_P(
    Refusals, FixtureCommand,
    testing::Values(
        FixtureCommandCase{"TwoLayouts",
                           {"--grid", "2x2", "--pitch", "1,1", "--offsets", "G54,G55"},
                           "--grid, --slots and --offsets each give the fixture's slots"},
        FixtureCommandCase{"GridWithoutPitch", {"--grid", "2x2"}, "--grid needs --pitch DX,DY"},
        FixtureCommandCase{"PitchWithoutGrid", {"--pitch", "1,1"}, "--pitch goes with --grid"},
        FixtureCommandCase{"OrderWithoutGrid",
                           {"--offsets", "G54", "--order", "snake"},
                           "--order goes with --grid"},
        FixtureCommandCase{"SkipWithoutFixture", {"--skip", "1"}, "--skip goes with a fixture"},
        FixtureCommandCase{"MalformedGrid", {"--grid", "2by2", "--pitch", "1,1"},
                           "must be COLUMNSxROWS"},
        FixtureCommandCase{"MalformedPitch", {"--grid", "2x2", "--pitch", "1"}, "must be DX,DY"},
        FixtureCommandCase{"ClassicWithAGrid",
                           {"--classic", "--grid", "2x1", "--pitch", "1,0"},
                           "cannot carry --grid"},
        FixtureCommandCase{"SlotsTooClose",
                           {"--grid", "2x1", "--pitch", ".1,0"},
                           "slots 1 and 2 are too close: each text needs 0.186 by 0.248 in"},
        // Far enough apart for the texts, not for the codes beside them.
        FixtureCommandCase{"CodesTooClose",
                           {"--grid", "2x1", "--pitch", ".3,0", "--code", "datamatrix"},
                           "slots 1 and 2 are too close: each part needs "},
        FixtureCommandCase{"MalformedLineNamed", {"--slots", "{list}"}, "line 4 of the slot list"},
        FixtureCommandCase{"UnreadableList",
                           {"--slots", "/nonexistent/slots.csv"},
                           "the slot list \"/nonexistent/slots.csv\" cannot be read"},
        FixtureCommandCase{"SkipOutsideTheLayout",
                           {"--grid", "3x2", "--pitch", "1,-1", "--skip", "3,7"},
                           "--skip 7 names no slot: the fixture has 6 slots (1 to 6)"},
        FixtureCommandCase{"OffsetPastG59OnGrbl",
                           {"--controller", "grbl", "--offsets", "G54,G59.1"},
                           "G59.1 is a work offset of linuxcnc only"},
        FixtureCommandCase{"NoSuchOffset",
                           {"--controller", "linuxcnc", "--offsets", "G54,G92"},
                           "\"G92\" is not a work offset"},
        FixtureCommandCase{"ClearanceBelowSafeZ",
                           {"--grid", "2x1", "--pitch", "1,0", "--clearance", ".01"},
                           "the clearance .01 is below the safe Z"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace serial_engraver
