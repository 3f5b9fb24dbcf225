// Work offsets: G54 to G59 and G59.1 to G59.3 select the frame the following moves
// are made in. Where each offset's zero lies is the machine's setting, given to
// the reader; every move is reported in its own offset's coordinates and names
// that offset, the tool staying where it is when the offset changes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "ProgramBuilder.h"
#include "toolpath/Toolpath.h"

namespace serial_engraver::toolpath {
namespace {

struct ExpectedMove {
  WorkOffset offset;
  Point3 from;
  Point3 to;
};

struct OffsetCase {
  const char* name;
  std::vector<std::string_view> lines;
  Point3 machine_zero;
  WorkOffsets offsets;
  std::vector<ExpectedMove> moves;  // every move before the first stop, in order
};

void PrintTo(const OffsetCase& row, std::ostream* out) { *out << row.name; }

// G55's zero 3 along X and 1 below machine zero's frame; G59.1's 2 along Y.
WorkOffsets SomeOffsets() {
  WorkOffsets offsets;
  offsets.zeros[static_cast<std::size_t>(WorkOffset::G55)] = {3, 0, -1};
  offsets.zeros[static_cast<std::size_t>(WorkOffset::G59_1)] = {0, 2, 0};
  return offsets;
}

WorkOffsets OffsetG54() {
  WorkOffsets offsets;
  offsets.zeros[0] = {-1, -1, -2};
  return offsets;
}

constexpr WorkOffset kG54 = WorkOffset::G54;
constexpr WorkOffset kG55 = WorkOffset::G55;
constexpr WorkOffset kG59_1 = WorkOffset::G59_1;

const OffsetCase kOffsetCases[] = {
    {"WithoutOffsetsEveryMoveIsInG54",
     {"G0 X1 Y1", "M30"},
     {},
     {},
     {{kG54, {0, 0, 0}, {1, 1, 0}}}},
    {"TheStartIsMachineZeroInG54sCoordinates",
     {"G0 X0 Y0", "M30"},
     {0, 0, 3},
     OffsetG54(),
     {{kG54, {1, 1, 5}, {0, 0, 5}}}},
    {"AnOffsetChangeKeepsTheToolAndChangesItsCoordinates",
     {"G0 X1 Y1", "G55", "G0 X0 Y0", "G54", "G0 X0 Y0", "M30"},
     {},
     SomeOffsets(),
     {{kG54, {0, 0, 0}, {1, 1, 0}},
      {kG55, {-2, 1, 1}, {0, 0, 1}},
      {kG54, {3, 0, 0}, {0, 0, 0}}}},
    {"TheOffsetOnAMovesLineIsChosenBeforeTheMove",
     {"G59.1 G0 X0 Y0", "M30"},
     {},
     SomeOffsets(),
     {{kG59_1, {0, -2, 0}, {0, 0, 0}}}},
    {"MachineCoordinatesReachMachineZeroFromAnyOffset",
     {"G55", "G0 X0 Y0 Z0", "G90 G53 G0 Z0", "M30"},
     {0, 0, 3},
     SomeOffsets(),
     {{kG55, {-3, 0, 4}, {0, 0, 0}}, {kG55, {0, 0, 0}, {0, 0, 4}}}},
    {"TheOffsetStaysInForceAcrossCallsAndLeadingZerosNameTheSameOffset",
     {"G055", "M98 P5", "G91 X1", "M30", "O5", "G90 G0 X0 Y0", "M99"},
     {},
     SomeOffsets(),
     {{kG55, {-3, 0, 1}, {0, 0, 1}}, {kG55, {0, 0, 1}, {1, 0, 1}}}},
};

class OffsetMoves : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(OffsetMoves, AreInTheirOwnOffsetsCoordinates) {
  const OffsetCase& c = GetParam();
  const Toolpath path = ReadToolpath(Program(c.lines), c.machine_zero, c.offsets);
  const std::vector<Move>& moves = path.before_first_stop.moves;
  ASSERT_EQ(moves.size(), c.moves.size());
  for (std::size_t i = 0; i < moves.size(); ++i) {
    EXPECT_EQ(moves[i].offset, c.moves[i].offset) << "move " << i;
    EXPECT_TRUE(Near(moves[i].from, c.moves[i].from)) << "move " << i;
    EXPECT_TRUE(Near(moves[i].to, c.moves[i].to)) << "move " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Offsets, OffsetMoves, ::testing::ValuesIn(kOffsetCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(OffsetWords, NameEveryOffsetTheProgramSelects) {
  const std::vector<std::string_view> words{"G54", "G55",   "G56",   "G57",  "G58",
                                            "G59", "G59.1", "G59.2", "G59.3"};
  for (std::size_t i = 0; i < words.size(); ++i) {
    const WorkOffset offset = static_cast<WorkOffset>(i);
    EXPECT_EQ(WorkOffsetWord(offset), words[i]);
    const std::string line = std::string(words[i]) + " G0 X1";
    const Toolpath path = ReadToolpath(Program({line, "M30"}));
    ASSERT_EQ(path.before_first_stop.moves.size(), 1u) << line;
    EXPECT_EQ(path.before_first_stop.moves.front().offset, offset) << line;
  }
}

}  // namespace
}  // namespace serial_engraver::toolpath
