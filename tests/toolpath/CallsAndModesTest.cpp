// Modal state and sub-program calls: motion and distance modes stay in force from
// line to line and across M98 calls and M99 returns, as the digit sub-programs of
// a job rely on.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "ProgramBuilder.h"
#include "toolpath/Toolpath.h"

namespace serial_engraver::toolpath {
namespace {

// kinds and ends must have the same length. The test checks only ends against the move count, then
// indexes kinds with the same i.
struct ModalCase {
  const char* name;
  std::vector<std::string_view> lines;
  std::vector<MoveKind> kinds;  // of every move, in order
  std::vector<Point3> ends;     // where every move ends, in order
};

// Failures name the row rather than dumping its bytes.
void PrintTo(const ModalCase& row, std::ostream* out) { *out << row.name; }

class ModalState : public ::testing::TestWithParam<ModalCase> {};

TEST_P(ModalState, GivesTheseMoves) {
  const ModalCase& c = GetParam();
  const Toolpath path = ReadToolpath(Program(c.lines));
  const std::vector<Move>& moves = path.before_first_stop.moves;
  // Every move, including those made inside sub-programs, is listed in before_first_stop.moves in
  // the order it runs.
  ASSERT_EQ(moves.size(), c.ends.size());
  for (std::size_t i = 0; i < moves.size(); ++i) {
    EXPECT_EQ(moves[i].kind, c.kinds[i]) << "move " << i;
    EXPECT_TRUE(Near(moves[i].to, c.ends[i])) << "move " << i;
    // Each move must start exactly where the previous one ended, so no call or return may shift
    // the position.
    if (i > 0) {
      EXPECT_EQ(moves[i].from, moves[i - 1].to) << "move " << i;
    }
  }
}

constexpr MoveKind kRapid = MoveKind::Rapid;
constexpr MoveKind kFeed = MoveKind::Feed;

// In the nesting row, G91 is in force throughout. O21's X1 ends at (1,0,0), O22's Y1 at (1,1,0),
// and the return to the line after "M98 P22" gives X1 to (2,1,0). The return to the line after
// "M98 P21" gives X100 to (102,1,0). In the last row, nothing after M30 runs, because O21 is never
// called.
const ModalCase kModalCases[] = {
    {"PowerOnIsAbsoluteRapidFromTheOrigin",
     {"X1 Y2", "Z-.5", "M30"},
     {kRapid, kRapid},
     {{1, 2, 0}, {1, 2, -0.5}}},
    {"AxisWordsAloneMoveInTheMotionModeInForce",
     {"G1 X1 F10", "Y1", "G0 X0", "Y0", "M30"},
     {kFeed, kFeed, kRapid, kRapid},
     {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}},
    {"IncrementalAddsToThePositionAndAbsoluteReplacesIt",
     {"G0 X1 Y1", "G91 X.5 Y-.25", "X.5", "G90 X.25", "M30"},
     {kRapid, kRapid, kRapid, kRapid},
     {{1, 1, 0}, {1.5, 0.75, 0}, {2, 0.75, 0}, {0.25, 0.75, 0}}},
    {"IncrementalModeSetBeforeACallStaysInForceInsideIt",
     {"G0 X1 Y1", "G91 M98 P21", "M30", "O21", "X.5", "Y.5", "G90 M99"},
     {kRapid, kRapid, kRapid},
     {{1, 1, 0}, {1.5, 1, 0}, {1.5, 1.5, 0}}},
    {"G90M99ReturnsInAbsoluteModeSoTheNextAxisWordIsAbsolute",
     {"G91 G0 X1", "M98 P21", "X2", "M30", "O21", "X.5", "G90 M99"},
     {kRapid, kRapid, kRapid},
     {{1, 0, 0}, {1.5, 0, 0}, {2, 0, 0}}},
    {"IncrementalModeSetInsideACallStaysInForceAfterTheReturn",
     {"G0 X1", "M98 P21", "X1", "M30", "O21", "G91 M99"},
     {kRapid, kRapid},
     {{1, 0, 0}, {2, 0, 0}}},
    {"MotionModeSetInsideACallStaysInForceAfterTheReturn",
     {"F10", "M98 P21", "X1", "M30", "O21", "G1 M99"},
     {kFeed},
     {{1, 0, 0}}},
    {"MotionModeInForceAtTheCallIsUsedInsideIt",
     {"G1 F10 M98 P21", "M30", "O21", "X1 Y1", "M99"},
     {kFeed},
     {{1, 1, 0}}},
    {"ACallBeforeItsBlockOrAfterMayNestAndReturnsToTheLineAfterEachCall",
     {"G91", "M98 P21", "X100", "M30", "O21", "X1", "M98 P22", "X1", "M99", " ", "O22", "Y1",
      "M99"},
     {kRapid, kRapid, kRapid, kRapid},
     {{1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {102, 1, 0}}},
    {"TheSameSubProgramRunsOnEveryCall",
     {"G91 M98 P5", "M98 P5", "M98 P5", "M30", "O5", "X.1 Y-.2", "M99"},
     {kRapid, kRapid, kRapid},
     {{0.1, -0.2, 0}, {0.2, -0.4, 0}, {0.3, -0.6, 0}}},
    {"MovesAfterM30RunOnlyWhenCalled",
     {"G0 X1", "M30", "G0 X5", "O21", "X7", "M99"},
     {kRapid},
     {{1, 0, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Modes, ModalState, ::testing::ValuesIn(kModalCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Every call is recorded with where it started and returned, and every move knows
// the innermost call that made it: what a check of "each digit ends where it began"
// and "each digit stays in its cell" needs.
TEST(Calls, RecordWhereEachCallBeganAndReturnedAndWhichMovesItMade) {
  const Toolpath path = ReadToolpath(Program({
      "G91 G0 X1",  // 1
      "M98 P21",    // 2
      "Y1",         // 3
      "M30",        // 4
      "O21",        // 5
      "X1",         // 6
      "M98 P22",    // 7
      "X-1",        // 8
      "G90 M99",    // 9
      " ",          // 10
      "O22",        // 11
      "Y2",         // 12
      "G91 M99",    // 13
  }));
  ASSERT_EQ(path.calls.size(), 2U);
  const Call& outer = path.calls[0];
  // Calls appear in the order they are made. parent is the index in path.calls of the calling
  // call, or kMainProgram for the main program.
  EXPECT_EQ(outer.line, 2);
  EXPECT_EQ(outer.program, 21);
  EXPECT_EQ(outer.parent, kMainProgram);
  EXPECT_EQ(outer.from, (Point3{1, 0, 0}));
  ASSERT_TRUE(outer.returned_to.has_value());
  EXPECT_TRUE(Near(*outer.returned_to, Point3{1, 2, 0}));
  // return_line is the line of the M99 that ended the call.
  EXPECT_EQ(outer.return_line, 9);

  const Call& inner = path.calls[1];
  EXPECT_EQ(inner.line, 7);
  EXPECT_EQ(inner.program, 22);
  // Parent 0 is calls[0]: O22 was called from inside O21.
  EXPECT_EQ(inner.parent, 0);
  EXPECT_TRUE(Near(inner.from, Point3{2, 0, 0}));
  ASSERT_TRUE(inner.returned_to.has_value());
  EXPECT_TRUE(Near(*inner.returned_to, Point3{2, 2, 0}));  // Y2 read in G91 from the call
  EXPECT_EQ(inner.return_line, 13);

  const std::vector<Move>& moves = path.before_first_stop.moves;
  ASSERT_EQ(moves.size(), 5U);
  const int expected_lines[] = {1, 6, 12, 8, 3};
  const int expected_calls[] = {kMainProgram, 0, 1, 0, kMainProgram};
  for (std::size_t i = 0; i < moves.size(); ++i) {
    EXPECT_EQ(moves[i].line, expected_lines[i]) << "move " << i;
    EXPECT_EQ(moves[i].call, expected_calls[i]) << "move " << i;
  }
  // Line 3 runs after "G90 M99": absolute.
  EXPECT_TRUE(Near(path.end, Point3{1, 1, 0}));
}

TEST(Calls, TheFeedRateStaysInForceAndIsReportedOnEveryMove) {
  const Toolpath path =
      ReadToolpath(Program({"G0 X1 F.5", "M98 P21", "G1 X3", "M30", "O21", "G1 X2 F12", "M99"}));
  const std::vector<Move>& moves = path.before_first_stop.moves;
  ASSERT_EQ(moves.size(), 3U);
  EXPECT_DOUBLE_EQ(moves[0].feed, 0.5);
  EXPECT_DOUBLE_EQ(moves[1].feed, 12);
  EXPECT_DOUBLE_EQ(moves[2].feed, 12);
  EXPECT_DOUBLE_EQ(path.feed, 12);
}

// The LinuxCNC profile's form: subroutines defined first and passed over by the
// main program, called by o number, returned from by endsub; LF line ends; M2.
TEST(Subroutines, AreDefinedFirstPassedOverAndCalledByTheirNumber) {
  const std::string text =
      "G20 G17 G90 G94\n"
      "o121 sub\n"
      "G91 G1 X1 F10\n"
      "o122 call\n"
      "G90\n"
      "o121 endsub\n"
      "o122 sub\n"
      "G91 G0 Y2\n"
      "o122 endsub\n"
      "G90 G0 X0 Y0 Z-.05\n"
      "(MSG, Load plate 1 of 1: 1, then press cycle start)\n"
      "G91 M0\n"
      "(1)\n"
      "o121 call\n"
      "G90 M2\n";
  const Toolpath path = ReadToolpath(text);
  ASSERT_EQ(path.before_first_stop.moves.size(), 1U);  // the definitions moved nothing
  ASSERT_EQ(path.plates.size(), 0U);
  const std::vector<Move>& moves = path.after_last_stop.moves;
  ASSERT_EQ(moves.size(), 2U);
  EXPECT_TRUE(Near(moves[0].to, Point3{1, 0, -0.05}));
  EXPECT_EQ(moves[0].line, 3);
  EXPECT_TRUE(Near(moves[1].to, Point3{1, 2, -0.05}));
  EXPECT_EQ(path.after_last_stop.end_line, 15);

  ASSERT_EQ(path.calls.size(), 2U);
  EXPECT_EQ(path.calls[0].program, 121);
  EXPECT_EQ(path.calls[0].line, 14);
  // For o-word subroutines the return line is the endsub line: 6 for o121, and 9 for o122, which
  // was called from inside o121 and so has parent 0.
  EXPECT_EQ(path.calls[0].return_line, 6);
  EXPECT_EQ(path.calls[1].program, 122);
  EXPECT_EQ(path.calls[1].parent, 0);
  EXPECT_EQ(path.calls[1].return_line, 9);

  ASSERT_EQ(path.messages.size(), 1U);
  EXPECT_EQ(path.messages[0].line, 11);
  EXPECT_EQ(path.messages[0].text, "Load plate 1 of 1: 1, then press cycle start");
}

TEST(Comments, InParenthesesAreReadAndOnlyMessagesAreKept) {
  // "(plate 1)" is a comment but not a message, so it is dropped. Comments make no moves.
  const Toolpath path = ReadToolpath(Program({"(plate 1)", "(MSG,no space)", "G0 X1", "M30"}));
  ASSERT_EQ(path.messages.size(), 1U);
  EXPECT_EQ(path.messages[0].text, "no space");
  EXPECT_EQ(path.before_first_stop.moves.size(), 1U);
}

struct UnitCase {
  const char* name;
  std::vector<std::string_view> lines;
  LengthUnit unit;
};

class ProgramUnit : public ::testing::TestWithParam<UnitCase> {};

// Lengths stay in the program's own unit: nothing is converted, the unit is reported.
TEST_P(ProgramUnit, IsReportedAndTheLengthsAreKeptAsWritten) {
  // X25.4 must stay 25.4 whether the unit is inches or millimetres. Without G20 or G21 the unit
  // reported is inches.
  const UnitCase& c = GetParam();
  const Toolpath path = ReadToolpath(Program(c.lines));
  EXPECT_EQ(path.unit, c.unit);
  ASSERT_EQ(path.before_first_stop.moves.size(), 1U);
  EXPECT_EQ(path.before_first_stop.moves[0].to, (Point3{25.4, 0.0, 0.0}));
}

// The last row shows that a unit word repeated after a move, naming the same unit, is accepted and
// reported.
const UnitCase kUnitCases[] = {
    {"NoUnitsWordIsInches", {"G0 X25.4", "M30"}, LengthUnit::Inch},
    {"G20IsInches", {"G20 G17 G90 G94", "G0 X25.4", "M30"}, LengthUnit::Inch},
    {"G21IsMillimetres", {"G21 G17 G90 G94", "G0 X25.4", "M30"}, LengthUnit::Millimetre},
    {"G21AloneOnTheFirstLine", {"G21", "G0 X25.4", "M30"}, LengthUnit::Millimetre},
    {"TheSameUnitRepeatedAfterAMove", {"G21", "G0 X25.4", "G21", "M30"}, LengthUnit::Millimetre},
};

// Row names become test names, so each must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(Units, ProgramUnit, ::testing::ValuesIn(kUnitCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace serial_engraver::toolpath
