// How a program is cut into plates: the moves before the first M0 are the set-up,
// each later M0 closes one plate, and M30 closes what follows the last M0.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "ProgramBuilder.h"
#include "toolpath/Toolpath.h"

namespace serial_engraver::toolpath {
namespace {

std::vector<int> MoveLines(const Plate& plate) {
  std::vector<int> lines;
  for (const Move& move : plate.moves) {
    lines.push_back(move.line);
  }
  return lines;
}

struct SplitCase {
  const char* name;
  std::vector<std::string_view> lines;
  std::vector<int> before_first_stop;    // lines of its moves
  std::vector<std::vector<int>> plates;  // lines of each plate's moves
  std::vector<int> after_last_stop;
  std::vector<int> end_lines;  // of every segment in order; 0 for one never closed
};

// Failures name the row rather than dumping its bytes.
void PrintTo(const SplitCase& row, std::ostream* out) { *out << row.name; }

class PlateSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PlateSplit, PutsEachMoveInTheSegmentOfItsStops) {
  const SplitCase& c = GetParam();
  std::string text;
  for (const std::string_view line : c.lines) {
    text += line;
    text += "\r\n";
  }
  const Toolpath path = ReadToolpath(text);
  EXPECT_EQ(MoveLines(path.before_first_stop), c.before_first_stop);
  std::vector<int> end_lines{path.before_first_stop.end_line};
  ASSERT_EQ(path.plates.size(), c.plates.size());
  for (std::size_t k = 0; k < c.plates.size(); ++k) {
    EXPECT_EQ(MoveLines(path.plates[k]), c.plates[k]) << "plate " << k + 1;
    end_lines.push_back(path.plates[k].end_line);
  }
  EXPECT_EQ(MoveLines(path.after_last_stop), c.after_last_stop);
  end_lines.push_back(path.after_last_stop.end_line);
  EXPECT_EQ(end_lines, c.end_lines);
}

const SplitCase kSplitCases[] = {
    {"WithoutAnyStopEverythingIsBeforeTheFirstStop",
     {"G0 X1", "X2", "M30"},
     {1, 2},
     {},
     {},
     {3, 0}},
    {"OneStopSplitsSetUpFromWhatFollows", {"G0 X1", "M0", "X2", "M30"}, {1}, {}, {3}, {2, 4}},
    {"EachStopAfterTheFirstClosesAPlateAndAStopAfterAMoveClosesIt",
     {"G0 Z-.05", "G91 M0", "X1", "X-1 M0", "Y1", "G90 M0", "M30"},
     {1},
     {{3, 4}, {5}},
     {},
     {2, 4, 6, 7}},
    {"StopsInsideACallSplitTooAndMovesAfterTheLastStopEndAtM30",
     {"M0", "G91 M98 P21", "M98 P21", "X5", "M30", "O21", "X1", "M0", "M99"},
     {},
     {{7}, {7}},
     {4},
     {1, 8, 8, 5}},
};

INSTANTIATE_TEST_SUITE_P(Stops, PlateSplit, ::testing::ValuesIn(kSplitCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A job as the generator lays it out: header, two plates each closed by "G90 M0",
// the end and a digit library after M30.
TEST(Plates, StartAndEndWhereTheToolIsAtTheirStops) {
  const Toolpath path = ReadToolpath(Program({
      "G90 G0 X0 Y0 Z-.050 F10",  // 1
      ";G0 Y-2.344 X.25",         // 2
      "G91 M0",                   // 3
      ";",                        // 4
      ";7",                       // 5
      "G90 G0 X0 Y0 Z-.050",      // 6
      "G91 G0 Y+0",               // 7
      "G91 M98 P27",              // 8
      "G91 G0 Y+0",               // 9
      "G90 M0",                   // 10
      ";",                        // 11
      ";8",                       // 12
      "G90 G0 X0 Y0 Z-.050",      // 13
      "G91 G0 Y+0",               // 14
      "G91 M98 P27",              // 15
      "G91 G0 Y+0",               // 16
      "G90 M0",                   // 17
      "G90 M30",                  // 18
      ";",                        // 19
      "O27",                      // 20
      "G0 X.062",                 // 21
      "G1 Z+.052",                // 22
      "G3 X-.031 Y-.031 R.031",   // 23
      "G0 Z-.052",                // 24
      "X-.031 Y.031",             // 25
      "G90 M99",                  // 26
      " ",                        // 27
  }));
  EXPECT_TRUE(Near(path.before_first_stop.end, Point3{0, 0, -0.05}));
  ASSERT_EQ(path.plates.size(), 2U);
  for (const Plate& plate : path.plates) {
    EXPECT_TRUE(Near(plate.start, Point3{0, 0, -0.05}));
    EXPECT_TRUE(Near(plate.end, Point3{0, 0, -0.05}));
    ASSERT_EQ(plate.moves.size(), 8U);
    const Move& cut = plate.moves[4];
    EXPECT_EQ(cut.kind, MoveKind::CounterClockwiseArc);
    EXPECT_TRUE(Near(cut.to, Point3{0.031, -0.031, 0.002}));
    ASSERT_TRUE(cut.centre.has_value());
    // Quarter turn counter-clockwise from straight above the centre to its left.
    EXPECT_TRUE(Near(*cut.centre, Point3{0.062, -0.031, 0.002}));
  }
  EXPECT_EQ(path.plates[0].end_line, 10);
  EXPECT_EQ(path.plates[1].end_line, 17);
  EXPECT_TRUE(path.after_last_stop.moves.empty());
  EXPECT_EQ(path.after_last_stop.end_line, 18);
  EXPECT_DOUBLE_EQ(path.feed, 10);
}

}  // namespace
}  // namespace serial_engraver::toolpath
