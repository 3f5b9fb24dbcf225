// Every line the reader cannot run exactly as the controller would stops it with
// an error naming the line number in the file and the line's text; nothing is
// skipped.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "ProgramBuilder.h"
#include "toolpath/Toolpath.h"

namespace serial_engraver::toolpath {
namespace {

// One row of the table: a program given as separate source lines, and the error it must raise.
struct BadProgram {
  // This is also the row's test name, through the generator passed to INSTANTIATE_TEST_SUITE_P, so
  // it must be unique and use only letters, digits and underscores.
  const char* name;
  // The test takes entry k to be line k + 1 of the program, because it looks up the line text the
  // error names by that index.
  std::vector<std::string_view> lines;
  int line;                 // 1-based line the error names
  std::string_view reason;  // what the message says about it
};

// Failures name the row rather than dumping its bytes.
void PrintTo(const BadProgram& row, std::ostream* out) { *out << row.name; }

// This fixture is empty; it exists only so TEST_P can run once per BadProgram row.
class BadLine : public ::testing::TestWithParam<BadProgram> {};

TEST_P(BadLine, IsReportedWithItsNumberTextAndReason) {
  const BadProgram& c = GetParam();
  try {
    // Every row must make the reader throw. If it returns a toolpath instead, the failure reports
    // how many moves it found before the first stop, to show how far it got.
    const Toolpath path = ReadToolpath(Program(c.lines));
    FAIL() << "read without an error: " << path.before_first_stop.moves.size() << " moves";
  } catch (const ToolpathError& error) {
    const std::string_view line_text = c.lines.at(static_cast<std::size_t>(c.line - 1));
    EXPECT_EQ(error.Line(), c.line);
    // The text is compared unchanged. The TrailingSpace row expects "G0 X1 " with its space, and
    // the Tab row keeps its tab.
    EXPECT_EQ(error.Text(), line_text);
    const std::string expected =
        "line " + std::to_string(c.line) + ": \"" + std::string(line_text) + "\": ";
    // substr clamps its count to the message length, so a message shorter than the prefix fails
    // the comparison instead of throwing.
    EXPECT_EQ(std::string_view(error.what()).substr(0, expected.size()), expected) << error.what();
    // The reason only has to appear somewhere in the message, so the reader may add detail around
    // it. The ChordLongerThanTwiceTheRadius row relies on four decimal places being printed.
    EXPECT_NE(std::string_view(error.what()).find(c.reason), std::string_view::npos)
        << error.what();
  }
}

const BadProgram kBadPrograms[] = {
    // Words the dialect does not have.
    {"UnknownGWord", {"G90", "G91 G7 X1", "M30"}, 2, "unknown word G7"},
    {"UnknownMWord", {"M8", "M30"}, 1, "unknown word M8"},
    {"UnknownLetter", {"G0 X1", "G2 X2 I.5", "M30"}, 2, "unknown letter I"},
    {"LowerCaseLetter", {"g0 x1", "M30"}, 1, "unknown letter g"},
    {"CommentAfterWords", {"G0 X1 ;home", "M30"}, 1, "unknown letter ;"},
    {"LineNumberWord", {"N10 G0 X1", "M30"}, 1, "unknown letter N"},
    // Numbers that are not numbers.
    {"TwoDecimalPoints", {"X1.2.3", "M30"}, 1, "malformed number in X1.2.3"},
    {"LetterWithoutNumber", {"G0 X", "M30"}, 1, "malformed number in X"},
    {"PointWithoutDigits", {"Y.", "M30"}, 1, "malformed number in Y."},
    {"Exponent", {"Z1e3", "M30"}, 1, "malformed number in Z1e3"},
    {"TwoSigns", {"X+-1", "M30"}, 1, "malformed number in X+-1"},
    {"SignedCode", {"G-1", "M30"}, 1, "malformed number in G-1"},
    {"DecimalCode", {"G1.5 X1 F1", "M30"}, 1, "malformed number in G1.5"},
    {"CodeWithoutNumber", {"M", "M30"}, 1, "malformed number in M"},
    {"SubProgramNumberNotANumber", {"M98 P2A", "M30"}, 1, "malformed number in P2A"},
    {"InfinityIsNoNumber", {"Xinf", "M30"}, 1, "malformed number in Xinf"},
    // Spacing.
    {"TwoSpacesBetweenWords", {"G0  X1", "M30"}, 1, "extra space"},
    {"TrailingSpace", {"G0 X1 ", "M30"}, 1, "extra space"},
    {"LeadingSpace", {" G0 X1", "M30"}, 1, "extra space"},
    {"TwoSpacesAlone", {"G0 X1", "  ", "M30"}, 2, "extra space"},
    {"Tab", {"G0\tX1", "M30"}, 1, "malformed number in G0\tX1"},
    // Words that cannot stand together.
    {"RepeatedAxis", {"G0 X1 X2", "M30"}, 1, "repeated word X2"},
    {"TwoMotionWords", {"G0 G1 X1 F1", "M30"}, 1, "a second motion word G1"},
    {"TwoDistanceWords", {"G90 G91", "M30"}, 1, "a second distance-mode word G91"},
    // One work offset a line, and only the offsets a controller has.
    {"TwoWorkOffsets", {"G54 G55", "M30"}, 1, "a second work-offset word G55"},
    {"RepeatedWorkOffset", {"G54 G54", "M30"}, 1, "repeated word G54"},
    {"NoSuchWorkOffset", {"G59.4", "M30"}, 1, "unknown word G59.4"},
    {"NoNumberedWorkOffsets", {"G54.1 P2", "M30"}, 1, "malformed number in G54.1"},
    {"TwoMWords", {"M0 M30"}, 1, "a second M word M30"},
    {"OWordWithOthers", {"M30", "O21 G0 X1", "M99"}, 2, "must stand alone"},
    {"CallWithoutP", {"M98", "M30"}, 1, "M98 without a P word"},
    {"PWithoutCall", {"G0 P21", "M30"}, 1, "P word without M98"},
    {"ZeroFeed", {"G1 X1 F0", "M30"}, 1, "feed rate must be above 0"},
    {"NegativeRadius", {"G2 X1 R-1", "M30"}, 1, "radius must be above 0"},
    // Calls and returns.
    {"CallToAMissingBlock",
     {"G0 X1", "M98 P22", "M30", "O21", "M99"},
     2,
     "missing sub-program O22"},
    {"ReturnOutsideACall", {"G0 X1", "G90 M99", "M30"}, 2, "M99 outside a sub-program call"},
    {"CallsNestedTooDeep",
     {"M98 P21", "M30", "O21", "G91 X.001", "M98 P21", "M99"},
     5,
     "nested deeper than 16"},
    {"SameBlockTwice", {"M30", "O21", "M99", "O21", "M99"}, 4, "O21 is already defined on line 2"},
    {"SubProgramRunsIntoTheNext",
     {"M98 P21", "M30", "O21", "X1", "O22", "M99"},
     5,
     "O21 runs into the next one: M99 missing"},
    {"SubProgramRunsOffTheEnd", {"M98 P21", "M30", "O21", "X1", ";"}, 3, "O21 ends without M99"},
    {"MainProgramRunsIntoASubProgram", {"G0 X1", "O21", "M99"}, 2, "M30 missing"},
    {"MainProgramWithoutM30", {"G0 X1", "G0 X2"}, 2, "ends without M30"},
    // o-word subroutines.
    {"CallBeforeItsSubroutine",
     {"o120 call", "o120 sub", "G90", "o120 endsub", "M2"},
     1,
     "not defined before it"},
    {"CallToAMissingSubroutine", {"o121 call", "M2"}, 1, "o121, which is not defined"},
    {"SubroutineWithoutEndsub", {"o120 sub", "G90", "M2"}, 1, "o120 sub has no endsub"},
    {"EndsubWithoutItsSub", {"G0 X1", "o120 endsub", "M2"}, 2, "endsub without its o120 sub"},
    {"EndsubOfAnotherSub",
     {"o120 sub", "G90", "o121 endsub", "M2"},
     3,
     "endsub without its o121 sub"},
    {"SubroutineInsideASubroutine",
     {"o120 sub", "o121 sub", "o121 endsub", "o120 endsub", "M2"},
     2,
     "its endsub is missing"},
    {"SameSubroutineTwice",
     {"o120 sub", "o120 endsub", "o120 sub", "o120 endsub", "M2"},
     3,
     "o120 is already defined on line 1"},
    {"ReturnWithM99FromASubroutine",
     {"o120 sub", "G90 M99", "o120 endsub", "o120 call", "M2"},
     2,
     "it ends with endsub"},
    {"UnknownOWordKeyword", {"o120 return", "M2"}, 1, "unknown o-word keyword"},
    {"OWordWithoutKeyword", {"o120", "M2"}, 1, "needs sub, endsub or call"},
    // Header words and comments in parentheses.
    {"InchesAndMillimetresOnOneLine", {"G20 G21", "M2"}, 1, "a second units word G21"},
    {"UnitsChangedAfterAMove", {"G21 G90", "G0 X1", "G20", "M2"}, 3,
     "the units change after the first move"},
    {"RepeatedUnitsWord", {"G20 G20", "M2"}, 1, "repeated word G20"},
    {"CommentWithWordsAfterIt", {"(plate) G0 X1", "M2"}, 1, "must fill its line"},
    {"NestedParentheses", {"(a (b) c)", "M2"}, 1, "without nested parentheses"},
    {"UnclosedComment", {"(MSG, load the plate", "M2"}, 1, "must fill its line"},
    // Moves the machine cannot make.
    {"ArcWithoutRadius", {"G1 F10", "G2 X1 Y1", "M30"}, 2, "arc without an R word"},
    {"ArcWithoutRadiusByModalMotion", {"G3 X1 Y1 R1 F10", "X2", "M30"}, 2, "arc without an R word"},
    {"RadiusOnAStraightMove", {"G1 X1 R1 F10", "M30"}, 1, "R word on a straight move"},
    {"RadiusWithoutAMove", {"G2 R1", "M30"}, 1, "R word without an axis word"},
    {"ChordLongerThanTwiceTheRadius",
     {"F10", "G3 X.07 R.031", "M30"},
     2,
     "0.0700 apart, more than twice the radius 0.0310"},
    {"ArcEndingWhereItStarts", {"F10", "G2 X0 Y0 R.031", "M30"}, 2, "arc whose end is its start"},
    {"CuttingBeforeAnyFeedRate", {"G0 X1", "G1 X2", "M30"}, 2, "before any F word"},
    {"ErrorInsideACallNamesTheSubProgramsLine",
     {"F10", "G91 M98 P21", "M30", "O21", "G1 X1", "G2 X1 R.1", "M99"},
     6,
     "0.1000"},
};

// The generator reads name from each row, so the test names follow the table. A repeated name
// makes gtest reject the instantiation.
INSTANTIATE_TEST_SUITE_P(Errors, BadLine, ::testing::ValuesIn(kBadPrograms),
                         [](const auto& row) { return std::string(row.param.name); });

// A plain test, because an empty input has no line text for the parameterised test to compare
// against.
TEST(BadLine, AnEmptyProgramHasNoM30) {
  // The empty string_view goes straight to ReadToolpath, not through Program, so the reader really
  // sees zero lines.
  try {
    (void)ReadToolpath(std::string_view());
    FAIL() << "read an empty program";
  } catch (const ToolpathError& error) {
    EXPECT_EQ(error.Line(), 1);
    // Only the mention of M30 is checked, not the full message layout.
    EXPECT_NE(std::string_view(error.what()).find("M30"), std::string_view::npos);
  }
}

TEST(BadLine, IsAToolpathErrorAndARuntimeError) {
  // EXPECT_THROW matches any exception derived from std::runtime_error. Code that catches
  // std::runtime_error therefore also sees reader errors, here raised by the unknown word G7 on a
  // line ending in CR LF.
  EXPECT_THROW((void)ReadToolpath("G7\r\n"), std::runtime_error);
}

}  // namespace
}  // namespace serial_engraver::toolpath
