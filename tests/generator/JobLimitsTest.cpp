// The jobs a program file can hold: refused before anything is written.
#include "generator/JobLimits.h"

#include <gtest/gtest.h>

#include "generator/PrepareJob.h"

#include <optional>
#include <string>

namespace serial_engraver {
namespace {

// A row with no problem expects the job to be prepared. Otherwise the row names the one JobProblem
// that PrepareJob must report.
struct LimitCase {
  const char* name;
  std::string start;
  std::string count;
  std::string height;
  std::optional<JobProblem> problem;
};

class JobLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(JobLimits, RefusesWhatTheFileCannotHold) {
  JobSettings settings;
  settings.starting_number = GetParam().start;
  settings.plate_count = GetParam().count;
  // Heights are checked against what the file can hold: 100000000000 is written, while
  // 1000000000000000 and four hundred nines are refused.
  settings.text_height = GetParam().height;
  const PrepareResult prepared = PrepareJob(settings);
  const JobProblem* problem = ProblemOf(prepared);
  // Comparing optionals makes both an unexpected refusal and a missing one fail, with either side
  // printed.
  EXPECT_EQ(problem ? std::optional(*problem) : std::nullopt, GetParam().problem);
}

// The last plate is start plus count minus one: 999999999967234 + 32765 = 999999999999999, fifteen
// digits, while one more at the start gives sixteen. Counts and starts far past 64 bits, such as
// forty nines or a hundred sevens, must be refused without wrapping. Leading zeros do not count as
// digits, and a count of 0 accepts any start.
INSTANTIATE_TEST_SUITE_P(
    Cases, JobLimits,
    testing::Values(
        LimitCase{"LargestCountAccepted", "1", "32766", ".124", std::nullopt},
        LimitCase{"OneMorePlateRefused", "1", "32767", ".124", JobProblem::PlateCountTooLarge},
        LimitCase{"HugeCountRefusedWithoutOverflow", "1", std::string(40, '9'), ".124",
                  JobProblem::PlateCountTooLarge},
        LimitCase{"LeadingZerosInCountIgnored", "1", "00000000000000000000032766", ".124",
                  std::nullopt},
        LimitCase{"ZeroPlatesAccepted", "1", "0", ".124", std::nullopt},
        LimitCase{"FifteenDigitLastPlateAccepted", "999999999967234", "32766", ".124",
                  std::nullopt},
        LimitCase{"SixteenDigitLastPlateRefused", "999999999967235", "32766", ".124",
                  JobProblem::PlateNumberTooLong},
        LimitCase{"SixteenDigitStartRefused", "1000000000000000", "1", ".124",
                  JobProblem::PlateNumberTooLong},
        LimitCase{"LongStartWithLeadingZerosAccepted", std::string(100, '0') + "42", "2", ".124",
                  std::nullopt},
        LimitCase{"HundredDigitStartRefusedWithoutOverflow", std::string(100, '7'), "1", ".124",
                  JobProblem::PlateNumberTooLong},
        LimitCase{"ZeroPlatesIgnoreTheStart", std::string(100, '7'), "0", ".124", std::nullopt},
        LimitCase{"LargeButWritableHeight", "1", "1", "100000000000", std::nullopt},
        LimitCase{"FullHeightReachingTheLimitRefused", "1", "1", "1000000000000000",
                  JobProblem::TextHeightTooLarge},
        LimitCase{"CentringOffsetReachingTheLimitRefused", "100000000000000", "1",
                  "200000000000000", JobProblem::TextHeightTooLarge},
        LimitCase{"FourHundredDigitHeightRefused", "1", "1", std::string(400, '9'),
                  JobProblem::TextHeightTooLarge}),
    [](const auto& row) { return std::string(row.param.name); });

// A plate's text: the number's digits (or the fixed width, when wider) and every
// other character of the format, at most 24. START and the Serial Format dialog
// both ask this rule.
struct LengthCase {
  const char* name;
  std::string format;
  std::string start;
  std::string count;
  int digits;
  bool too_long;
};

class SerialLength : public testing::TestWithParam<LengthCase> {};

TEST_P(SerialLength, APlateTextOfMoreThanTwentyFourCharactersIsRefused) {
  JobSettings settings;
  settings.serial_format = GetParam().format;
  settings.starting_number = GetParam().start;
  settings.plate_count = GetParam().count;
  settings.digits = GetParam().digits;
  // CheckJobLimits is asked directly. Rows only ask whether SerialTooLong is the answer, and a
  // failure prints the problem's number, or -1 for none.
  const std::optional<JobProblem> problem = CheckJobLimits(settings);
  EXPECT_EQ(problem == JobProblem::SerialTooLong, GetParam().too_long)
      << (problem ? static_cast<int>(*problem) : -1);
}

// Twenty-three letters leave room for one digit: plates 1 to 9 make 24 characters, and plate 10
// makes 25.
const std::string kTwentyThreeLetters = "ABCDEFGHIJKLMNOPQRSTUVW";

// Fixed digits count when they are wider than the number: 21 letters and 4 digits make 25, while 3
// digits make 24. The date and check fields leave room for a nine-digit number but not a ten-digit
// one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SerialLength,
    testing::Values(
        LengthCase{"TwentyFourAccepted", kTwentyThreeLetters + "{N}", "1", "9", 0, false},
        LengthCase{"TwentyFiveOnTheLastPlateRefused", kTwentyThreeLetters + "{N}", "1", "10", 0,
                   true},
        LengthCase{"NoPlatesCountOneDigit", kTwentyThreeLetters + "{N}", "1", "0", 0, false},
        LengthCase{"FixedDigitsCountWhenWider", "ABCDEFGHIJKLMNOPQRSTU{N}", "1", "1", 4, true},
        LengthCase{"FixedDigitsWithinTheLimit", "ABCDEFGHIJKLMNOPQRSTU{N}", "1", "1", 3, false},
        LengthCase{"DateFieldsAndCheckAtTheirWidths", "{YYYY}{MM}{DD}{DDD}{WW}-{N}{C}",
                   "100000000", "1", 0, false},
        LengthCase{"OneDigitMoreThanTheDateFieldsLeave", "{YYYY}{MM}{DD}{DDD}{WW}-{N}{C}",
                   "1000000000", "1", 0, true}),
    [](const auto& row) { return std::string(row.param.name); });

// The Serial Format dialog knows the job's numbers only as far as the entries go.
TEST(WidestDigits, AreTheLastNumbersOrTheFixedWidthOrOneWhileNotKnown) {
  // Unknown last numbers count as one digit unless the fixed width is larger. Known ones count
  // their own digits, so 12345 gives 5 over a width of 3, but a width of 8 wins.
  EXPECT_EQ(WidestDigits(std::nullopt, 0), 1);
  EXPECT_EQ(WidestDigits(std::nullopt, 6), 6);
  EXPECT_EQ(WidestDigits(12345, 3), 5);
  EXPECT_EQ(WidestDigits(12345, 8), 8);
  // A fixed width of 2 already pushes 23 letters to 25 characters before any number is known.
  EXPECT_TRUE(IsSerialTooLong(kTwentyThreeLetters + "{N}", WidestDigits(std::nullopt, 2)));
  EXPECT_FALSE(IsSerialTooLong(kTwentyThreeLetters + "{N}", WidestDigits(std::nullopt, 0)));
}

}  // namespace
}  // namespace serial_engraver
