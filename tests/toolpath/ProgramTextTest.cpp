// The program text as the reader takes it in: CR LF or LF line endings, comments,
// separator lines and the number forms a program is written with.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ProgramBuilder.h"
#include "toolpath/Toolpath.h"

namespace serial_engraver::toolpath {
namespace {

// A bit of everything: comments, separators, a call, an arc and stops.
const std::initializer_list<std::string_view> kJob = {
    "G90 G0 X0 Y0 Z-.050 F10",
    ";G0 Y-2.344 X.25",
    "G91 M0",
    "G91 M98 P21",
    "G90 M0",
    "G90 M30",
    ";",
    "O21",
    "G1 Z+.052",
    "G2 X+.031 Y-.031 R.031",
    "G0 Z-.052",
    "G90 M99",
    " ",
};

struct Reading {
  std::vector<MoveKind> kinds;
  std::vector<Point3> ends;
  std::vector<int> lines;
};

Reading Summary(const Toolpath& path) {
  Reading reading;
  for (const Plate* plate : {&path.before_first_stop, &path.plates.at(0), &path.after_last_stop}) {
    for (const Move& move : plate->moves) {
      reading.kinds.push_back(move.kind);
      reading.ends.push_back(move.to);
      reading.lines.push_back(move.line);
    }
  }
  return reading;
}

// Builds the same job three ways (CR LF, LF alone, and CR LF with the last ending cut off) and
// expects the same kinds, end points and line numbers from each.
TEST(LineEndings, CrLfLfAloneAndNoEndingOnTheLastLineReadAlike) {
  const Reading crlf = Summary(ReadToolpath(Program(kJob, "\r\n")));
  ASSERT_EQ(crlf.lines, (std::vector<int>{1, 9, 10, 11}));
  const Reading lf = Summary(ReadToolpath(Program(kJob, "\n")));
  std::string unended = Program(kJob, "\r\n");
  // Drops the final two characters, the CR LF after the closing " " line, so the last line has no
  // ending.
  unended.resize(unended.size() - 2);
  const Reading last = Summary(ReadToolpath(unended));
  for (const Reading* other : {&lf, &last}) {
    EXPECT_EQ(other->kinds, crlf.kinds);
    EXPECT_EQ(other->ends, crlf.ends);
    EXPECT_EQ(other->lines, crlf.lines);
  }
}

TEST(LineEndings, AnErrorsLineTextLeavesTheCrOut) {
  try {
    (void)ReadToolpath("G0 X1\r\nG5 X1\r\nM30\r\n");
    FAIL() << "G5 read";
  } catch (const ToolpathError& error) {
    EXPECT_EQ(error.Line(), 2);
    EXPECT_EQ(error.Text(), "G5 X1");
  }
}

TEST(LineEndings, AStreamReadsLikeTheText) {
  std::istringstream stream(Program(kJob));
  const Reading from_stream = Summary(ReadToolpath(stream));
  const Reading from_text = Summary(ReadToolpath(Program(kJob)));
  EXPECT_EQ(from_stream.ends, from_text.ends);
  EXPECT_EQ(from_stream.lines, from_text.lines);
}

struct NumberCase {
  const char* name;
  std::string_view word;
  double value;
};

// Failures name the row rather than dumping its bytes.
void PrintTo(const NumberCase& row, std::ostream* out) { *out << row.name; }

class NumberForm : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberForm, ReadsAsThisValue) {
  const NumberCase& c = GetParam();
  const Toolpath path =
      ReadToolpath(Program({"G90 G0 X7 Y7 Z7", std::string("G0 ") += c.word, "M30"}));
  // Index 0 is the G0 X7 Y7 Z7 move; index 1 is the word under test, so an axis that was not read
  // would still show 7.
  const Point3 end = path.before_first_stop.moves.at(1).to;
  // The word's first letter picks the axis it sets.
  const double read = c.word[0] == 'X' ? end.x : c.word[0] == 'Y' ? end.y : end.z;
  // An exact comparison, since each value should parse straight to the nearest double; -0.0 equals
  // 0.0 here, so the NegativeZero row accepts either sign.
  EXPECT_EQ(read, c.value);
}

const NumberCase kNumberCases[] = {
    {"LeadingPointWithoutZero", "X.050", 0.05},
    {"ZeroBeforeThePoint", "Y0.124", 0.124},
    {"TrailingZeros", "Z1.000", 1.0},
    {"NegativeZero", "X-0", 0.0},
    {"ExplicitPlus", "Y+0.031", 0.031},
    {"NegativeWithoutZero", "Z-.052", -0.052},
    {"WholeNumber", "X12", 12.0},
    {"TrailingPoint", "Y5.", 5.0},
    {"LeadingZeros", "Z007.5", 7.5},
};

INSTANTIATE_TEST_SUITE_P(Numbers, NumberForm, ::testing::ValuesIn(kNumberCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FeedWords, WholeAndFractionalFeedRatesAreRead) {
  EXPECT_DOUBLE_EQ(ReadToolpath("F10\r\nM30\r\n").feed, 10.0);
  EXPECT_DOUBLE_EQ(ReadToolpath("F.5\r\nM30\r\n").feed, 0.5);
}

// ";G7 not a block" is a comment, so G7 is never treated as a block; the blank and ";" lines are
// separators.
TEST(Lines, CommentsAndSeparatorsAreAcceptedAnywhereAndDoNothing) {
  const Toolpath path = ReadToolpath(Program({";G7 not a block", " ", "", "G0 X1", ";", " ", "M30",
                                              " ", ";M99", "O3", " ", ";X5", "M99"}));
  ASSERT_EQ(path.before_first_stop.moves.size(), 1U);
  EXPECT_EQ(path.before_first_stop.moves[0].line, 4);
  EXPECT_EQ(path.before_first_stop.end_line, 7);
}

}  // namespace
}  // namespace serial_engraver::toolpath
