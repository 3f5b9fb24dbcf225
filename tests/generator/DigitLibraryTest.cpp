// The standard profile's digit sub-programs: their layout and the words of their lines in each
// orientation, Z direction and arc-code setting.
#include <gtest/gtest.h>

#include <algorithm>

#include <sstream>
#include <string>
#include <vector>

#include "TestJobs.h"
#include "generator/JobOptions.h"

namespace serial_engraver {
namespace {

using testing_support::ProgramLines;

// The lines after the end section "G90 M30", ";", ";", ";" of a job without plates.
std::vector<std::string> Library(int orientation, ZDirection z = ZDirection::Plus,
                                 bool swapped = false, bool classic = false) {
  JobSettings settings = testing_support::DefaultJob("1", "0");
  settings.classic = classic;
  ApplyOrientation(settings, orientation);
  ApplyZDirection(settings, z);
  ApplyArcCodes(settings, swapped);
  const std::vector<std::string> lines = ProgramLines(settings);
  // The three ";" lines after "G90 M30" are skipped. If "G90 M30" is missing, or fewer than four
  // lines remain from it, an empty library is returned, so the tests fail on its size or content
  // instead of reading past the end.
  const auto end = std::find(lines.begin(), lines.end(), "G90 M30");
  if (lines.end() - end < 4) {
    return {};
  }
  return {end + 4, lines.end()};
}

// The lines of block O<orientation><digit>, from its header to its "G90 M99".
std::vector<std::string> Block(const std::vector<std::string>& library, const std::string& header) {
  std::vector<std::string> block;
  bool inside = false;
  for (const std::string& line : library) {
    // Once the header matches exactly, inside stays true, and lines are copied up to and including
    // the first "G90 M99". A header that never appears gives an empty block.
    inside = inside || line == header;
    if (inside) {
      block.push_back(line);
      if (line == "G90 M99") {
        break;
      }
    }
  }
  return block;
}

TEST(DigitLibrary, OrientationTwoDigitOneLineByLine) {
  // The plunge goes in at G1 and the retract comes out at G0. The two Z moves are equal and
  // opposite, and so are the block's X and Y moves taken together.
  EXPECT_EQ(Block(Library(2), "O21"),
            (std::vector<std::string>{"O21", "G91 G0 X+0.031 Y+0.031", "G91 G1 Z+0.052",
                                      "G91 G1 X+0.031 Y-0.031", "G91 G1 X-0.124", "G91 G1 Y+0.031",
                                      "G91 G1 Y-0.062", "G91 G0 Z-0.052", "G91 G0 X+0.062 Y+0.031",
                                      "G90 M99"}));
}

// The classic file went into the work at rapid; every other line is the same.
TEST(DigitLibrary, ClassicFilePlungesAtRapid) {
  // Only the third line differs from the expectation above: the plunge is G0 instead of G1.
  EXPECT_EQ(Block(Library(2, ZDirection::Plus, false, true), "O21"),
            (std::vector<std::string>{"O21", "G91 G0 X+0.031 Y+0.031", "G91 G0 Z+0.052",
                                      "G91 G1 X+0.031 Y-0.031", "G91 G1 X-0.124", "G91 G1 Y+0.031",
                                      "G91 G1 Y-0.062", "G91 G0 Z-0.052", "G91 G0 X+0.062 Y+0.031",
                                      "G90 M99"}));
}

TEST(DigitLibrary, HasTenBlocksSeparatedByASpaceLine) {
  for (int orientation = 1; orientation <= 8; ++orientation) {
    const auto lines = Library(orientation);
    // Nine separator lines among the 124 leave 115 lines for the ten blocks of each orientation.
    ASSERT_EQ(lines.size(), 124U) << "orientation " << orientation;
    EXPECT_EQ(lines.front(), "O" + std::to_string(orientation) + "0");
    EXPECT_EQ(lines.back(), "G90 M99");
    int separators = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // A separator is a line holding one space. It must sit between one block's "G90 M99" and the
      // next block's "O" header.
      if (lines[i] == " ") {
        ++separators;
        EXPECT_EQ(lines[i - 1], "G90 M99");
        EXPECT_EQ(lines[i + 1][0], 'O');
      }
    }
    EXPECT_EQ(separators, 9);
  }
}

struct LineCase {
  const char* name;
  int orientation;
  ZDirection z;
  bool swapped;
  const char* block;
  std::size_t index;  // line within the block; 0 is the header
  const char* line;
};

class DigitLibraryLine : public testing::TestWithParam<LineCase> {};

TEST_P(DigitLibraryLine, IsWrittenExactly) {
  const LineCase& c = GetParam();
  // The library is rebuilt for each case, and the case's index counts from the header at 0.
  const auto block = Block(Library(c.orientation, c.z, c.swapped), c.block);
  ASSERT_GT(block.size(), c.index);
  EXPECT_EQ(block[c.index], c.line);
}

// These short names keep each case of the table on one line.
constexpr auto P = ZDirection::Plus;
constexpr auto M = ZDirection::Minus;

// Three kinds of case are paired here. With the arc-code setting ticked, the same line of the same
// block shows the other of G2 and G3. With Z minus, only the sign of the Z word flips. In
// orientation 5, Y is written before X, as the up axis comes first.
INSTANTIATE_TEST_SUITE_P(
    Cases, DigitLibraryLine,
    testing::Values(
        LineCase{"ZeroStartsUpAndAlong", 2, P, false, "O20", 1, "G91 G0 X+0.031 Y-0.031"},
        LineCase{"ZeroFirstArcClockwiseProper", 2, P, false, "O20", 4,
                 "G91 G2 X-0.031 Y+0.031 R0.031"},
        LineCase{"TwoFourthArcCounterClockwise", 2, P, false, "O22", 6,
                 "G91 G3 X-0.031 Y+0.031 R0.031"},
        LineCase{"TwoThirdArcClockwise", 2, P, false, "O22", 5, "G91 G2 X-0.031 Y+0.031 R0.031"},
        LineCase{"UpAxisYWrittenFirst", 5, P, false, "O50", 1, "G91 G0 Y+0.031 X+0.031"},
        LineCase{"MirroredUsesOtherCode", 1, P, false, "O10", 4, "G91 G3 X-0.031 Y-0.031 R0.031"},
        LineCase{"TickedBoxSwapsClockwise", 2, P, true, "O20", 4, "G91 G3 X-0.031 Y+0.031 R0.031"},
        LineCase{"TickedBoxSwapsCounterClockwise", 2, P, true, "O22", 6,
                 "G91 G2 X-0.031 Y+0.031 R0.031"},
        LineCase{"ZMinusPlunges", 2, M, false, "O20", 2, "G91 G1 Z-0.052"},
        LineCase{"ZMinusRetracts", 2, M, false, "O21", 7, "G91 G0 Z+0.052"},
        LineCase{"EightStartsWithThePlunge", 2, P, false, "O28", 1, "G91 G1 Z+0.052"},
        LineCase{"EightEndsWithTheRetract", 2, P, false, "O28", 10, "G91 G0 Z-0.052"},
        LineCase{"SevenEndsWithASingleAxisRapid", 2, P, false, "O27", 6, "G91 G0 X+0.062"},
        LineCase{"FullHeightStroke", 8, P, false, "O84", 6, "G91 G1 Y-0.124"}),
    [](const auto& row) { return std::string(row.param.name); });

// Every block returns to the digit's centre: its X moves add up to zero, and so do its Y moves.
TEST(DigitLibrary, EveryBlockEndsWhereItBegan) {
  // The X and Y words of every line are summed across the library and checked at each "G90 M99",
  // then reset. Header and separator lines carry neither word. Arc ends count through their X and
  // Y words, while Z and R words are ignored. The tolerance absorbs the rounding from adding
  // decimal steps.
  for (int orientation = 1; orientation <= 8; ++orientation) {
    double x = 0;
    double y = 0;
    for (const std::string& line : Library(orientation)) {
      if (line == "G90 M99") {
        EXPECT_NEAR(x, 0.0, 1e-12) << "orientation " << orientation;
        EXPECT_NEAR(y, 0.0, 1e-12) << "orientation " << orientation;
        x = y = 0;
      }
      std::istringstream words(line);
      std::string word;
      while (words >> word) {
        // Each word read by >> is non-empty, so word[0] exists. std::stod accepts the leading "+"
        // or "-" of the offset.
        if (word[0] == 'X') x += std::stod(word.substr(1));
        if (word[0] == 'Y') y += std::stod(word.substr(1));
      }
    }
  }
}

}  // namespace
}  // namespace serial_engraver
