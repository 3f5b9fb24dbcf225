// The program file: its lines, their order and their ending, for whole jobs.
#include "generator/ProgramWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ios>
#include <sstream>
#include <stdexcept>

#include "TestJobs.h"
#include "serial/NumberText.h"

namespace serial_engraver {
namespace {

using testing_support::ClassicJob;
using testing_support::DefaultJob;
using testing_support::ProgramLines;
using testing_support::ProgramText;

// The file must hold only printable ASCII, with every CR followed by LF and every LF preceded by
// CR. It must end with the nine characters "G90 M99" CR LF.
TEST(ProgramFile, EveryLineIsPrintableAsciiEndedByCrLf) {
  const std::string text = ProgramText(DefaultJob("98", "3"));
  ASSERT_GE(text.size(), 2U);
  EXPECT_EQ(text.substr(text.size() - 9), "G90 M99\r\n");
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      ASSERT_LT(i + 1, text.size());
      EXPECT_EQ(text[i + 1], '\n') << "CR without LF at byte " << i;
    } else if (c == '\n') {
      EXPECT_EQ(text[i - 1], '\r') << "LF without CR at byte " << i;
    } else {
      EXPECT_TRUE(c >= ' ' && c <= '~') << "byte " << i << " is " << int(c);
    }
  }
  // No empty line may stand between two line ends.
  const auto lines = toolpath::SplitLines(text);
  EXPECT_TRUE(
      std::none_of(lines.begin(), lines.end(), [](std::string_view l) { return l.empty(); }));
}

struct CountCase {
  const char* name;
  const char* start;
  const char* count;
  std::size_t lines;
};

class ProgramLength : public testing::TestWithParam<CountCase> {};

// The classic file: 3 header lines, 2 L + 5 per plate of L digits, 4 end lines,
// 124 library lines. The safe file states its modes on one more line, and rises
// and comes down on two more lines at the start and before every plate.
TEST_P(ProgramLength, FollowsTheDigitsOfEachPlate) {
  // Worked: "1234" with 2 plates gives 131 + 2 × (2 × 4 + 5) = 157 lines. "98" with 3 plates gives
  // 9 lines each for 98 and 99, and 11 for 100.
  const CountCase& c = GetParam();
  EXPECT_EQ(ProgramLines(ClassicJob(c.start, c.count)).size(), c.lines);
  // The plate count is read from the row's text to work out the safe file's extra 3 + 2 × plates
  // lines.
  const std::size_t plates = static_cast<std::size_t>(std::stoi(c.count));
  EXPECT_EQ(ProgramLines(DefaultJob(c.start, c.count)).size(), c.lines + 3 + 2 * plates);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramLength,
    testing::Values(CountCase{"ZeroPlates", "5", "0", 131},
                    CountCase{"WorkedExample", "1234", "2", 157},
                    CountCase{"CrossingIntoThreeDigits", "98", "3", 131 + 9 + 9 + 11},
                    CountCase{"FifteenDigits", "999999999999990", "10", 131 + 10 * 35}),
    [](const auto& row) { return std::string(row.param.name); });

// With no plates, the classic file goes from its 3 header lines straight to "G90 M30" at index 3.
// The safe file's mode line and two rise lines move it to index 6.
TEST(ProgramFile, ZeroPlatesGoStraightToTheEnd) {
  const auto lines = ProgramLines(ClassicJob("5", "0"));
  ASSERT_GE(lines.size(), 4U);
  EXPECT_EQ(lines[3], "G90 M30");
  EXPECT_EQ(ProgramLines(DefaultJob("5", "0")).at(6), "G90 M30");
}

TEST(ProgramFile, NumbersCrossingADigitCountRecentre) {
  const auto lines = ProgramLines(ClassicJob("98", "3"));
  std::vector<std::string> lead_moves;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    // A rapid to X0 Y0 at some Z with no feed word is taken as the move before a plate's lead. The
    // line after it is the lead move itself.
    if (lines[i].rfind("G90 G0 X0 Y0 Z", 0) == 0 && lines[i].find(" F") == std::string::npos) {
      lead_moves.push_back(lines[i + 1]);
    }
  }
  // The lead grows with the digit count. 98 and 99 have two digits and a lead of 2 × 0.031. 100
  // has three digits and a lead of 4 × 0.031.
  EXPECT_EQ(lead_moves,
            (std::vector<std::string>{"G91 G0 Y+0.062", "G91 G0 Y+0.062", "G91 G0 Y+0.124"}));
}

TEST(ProgramFile, EveryCalledDigitHasItsBlock) {
  for (int orientation = 1; orientation <= 8; ++orientation) {
    JobSettings job = DefaultJob("1234567890", "1");
    ApplyOrientation(job, orientation);
    const auto lines = ProgramLines(job);
    for (const std::string& line : lines) {
      // The nine characters "G91 M98 P" come before the called number. Its block must appear as
      // the line "O" plus that number, and the number's first digit is the orientation.
      if (line.rfind("G91 M98 P", 0) == 0) {
        const std::string block = "O" + line.substr(9);
        EXPECT_NE(std::find(lines.begin(), lines.end(), block), lines.end()) << line;
        EXPECT_EQ(line[9], char('0' + orientation));
      }
    }
  }
}

TEST(ProgramFile, AFailingStreamIsReportedNotIgnored) {
  const PreparedJob job = testing_support::Prepared(DefaultJob("1", "100"));
  std::ostringstream out;
  // badbit is set before writing, so the writer's output fails. That failure must surface as
  // std::ios_base::failure rather than a short file.
  out.setstate(std::ios_base::badbit);
  EXPECT_THROW(WriteProgram(out, job), std::ios_base::failure);
}

}  // namespace
}  // namespace serial_engraver
