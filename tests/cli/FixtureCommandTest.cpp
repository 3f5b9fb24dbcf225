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

struct FixtureCommandCase {
  const char* name;
  std::vector<std::string> args;
  std::string said;  // a part of the refusal
  friend void PrintTo(const FixtureCommandCase& row, std::ostream* out) { *out << row.name; }
};

// A slot list file of the test's own; "{list}" in a row's arguments names it.
std::string SlotList(const char* text) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("serial-engraver-slots-" + std::to_string(::getpid()) + ".csv");
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

class FixtureCommand : public testing::TestWithParam<FixtureCommandCase> {};

TEST_P(FixtureCommand, RefusesWithItsWordsAndWritesNothing) {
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
    std::filesystem::remove(list);
  }
  EXPECT_EQ(result.status, 2) << result.err;
  EXPECT_NE(result.err.find(GetParam().said), std::string::npos) << result.err;
  EXPECT_TRUE(result.out.empty());
}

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
        // A code's dots are placed from X0 Y0: on a grid they would all land on slot 1.
        FixtureCommandCase{"CodeOnAGrid",
                           {"--grid", "2x1", "--pitch", "2,0", "--code", "datamatrix"},
                           "--code datamatrix goes with one part per stop or with --offsets"},
        FixtureCommandCase{"MalformedGrid", {"--grid", "2by2", "--pitch", "1,1"},
                           "must be COLUMNSxROWS"},
        FixtureCommandCase{"MalformedPitch", {"--grid", "2x2", "--pitch", "1"}, "must be DX,DY"},
        FixtureCommandCase{"ClassicWithAGrid",
                           {"--classic", "--grid", "2x1", "--pitch", "1,0"},
                           "cannot carry --grid"},
        FixtureCommandCase{"SlotsTooClose",
                           {"--grid", "2x1", "--pitch", ".1,0"},
                           "slots 1 and 2 are too close: each text needs 0.186 by 0.248 in"},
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
