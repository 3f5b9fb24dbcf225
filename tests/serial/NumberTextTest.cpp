// NumberText, FixedText, RoundHalfEven and LeadingNumber: the rules every number in the
// program passes through.
#include "serial/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>
#include <string>

namespace serial_engraver {
namespace {

struct NumberTextCase {
  const char* name;
  double value;
  const char* text;
};

class NumberTextWrites : public testing::TestWithParam<NumberTextCase> {};

// NumberText is expected to write a plain decimal, never an exponent, rounded to at most 15
// significant digits, with no trailing zeros after the point. 0.002 + 0.05 is a hair off 0.052 in
// binary, and rounding to 15 digits hides that. 2/3 shows the 16th digit rounding the 15th up to
// 7.
TEST_P(NumberTextWrites, PlainDecimalWithAtMostFifteenSignificantDigits) {
  EXPECT_EQ(NumberText(GetParam().value), GetParam().text);
}

// 999999999999999 has exactly 15 digits, so it survives whole. 1000000 keeps its zeros because
// they are left of the point.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberTextWrites,
    testing::Values(NumberTextCase{"SumWithBinaryNoiseRoundsAway", 0.002 + 0.05, "0.052"},
                    NumberTextCase{"ProductOfQuarterHeight", 0.031 * 6, "0.186"},
                    NumberTextCase{"ZeroIsPlainZero", 0.031 * 0, "0"},
                    NumberTextCase{"FullHeight", 4 * 0.031, "0.124"},
                    NumberTextCase{"WholeNumberHasNoPoint", 1234, "1234"},
                    NumberTextCase{"OneAndABit", 0.02 + 1, "1.02"},
                    NumberTextCase{"SmallestDimension", 0.001, "0.001"},
                    NumberTextCase{"LargestPlateNumber", 999999999999999.0, "999999999999999"},
                    NumberTextCase{"TrailingZerosOfWholeNumbersKept", 1000000, "1000000"},
                    NumberTextCase{"FifteenSignificantDigits", 1.0 / 3.0, "0.333333333333333"},
                    NumberTextCase{"RoundsTheSixteenthDigit", 2.0 / 3.0, "0.666666666666667"},
                    NumberTextCase{"NoExponentForLargeFractions", 123456.789, "123456.789"}),
    [](const auto& row) { return std::string(row.param.name); });

struct FixedCase {
  const char* name;
  double value;
  int decimals;
  // Kept writes exactly `decimals` digits after the point. Dropped strips trailing zeros after the
  // point, then the point itself when nothing follows it; zeros left of the point stay ("100").
  TrailingZeros zeros;
  std::string text;
};

class FixedTextWrites : public testing::TestWithParam<FixedCase> {};

TEST_P(FixedTextWrites, PlainDecimalWithTheGivenDecimals) {
  EXPECT_EQ(FixedText(GetParam().value, GetParam().decimals, GetParam().zeros), GetParam().text);
}

// A value that rounds to zero is written without a minus sign: -0.0001 at 3 decimals gives
// "0.000", while -0.25 at 2 keeps "-0.25".
INSTANTIATE_TEST_SUITE_P(
    Cases, FixedTextWrites,
    testing::Values(FixedCase{"CaptionSizeKeepsItsZeros", 0.5, 3, TrailingZeros::Kept, "0.500"},
                    FixedCase{"RoundsToTheDecimalsGiven", 0.4341, 3, TrailingZeros::Kept, "0.434"},
                    FixedCase{"NoDecimalsNoPoint", 12.5, 0, TrailingZeros::Kept, "12"},
                    FixedCase{"NegativeZeroHasNoSign", -0.0001, 3, TrailingZeros::Kept, "0.000"},
                    FixedCase{"NegativeKeepsItsSign", -0.25, 2, TrailingZeros::Kept, "-0.25"},
                    FixedCase{"PictureDropsZeros", 0.5, 6, TrailingZeros::Dropped, "0.5"},
                    FixedCase{"PictureDropsALonePoint", 2.0, 2, TrailingZeros::Dropped, "2"},
                    FixedCase{"PictureNegativeZeroIsZero", -0.0000001, 6, TrailingZeros::Dropped,
                              "0"},
                    FixedCase{"WholeZerosStay", 100.0, 2, TrailingZeros::Dropped, "100"},
                    FixedCase{"MessageLengths", 0.30000000004, 4, TrailingZeros::Kept, "0.3000"}),
    [](const auto& row) { return std::string(row.param.name); });

struct RoundCase {
  const char* name;
  double value;
  int decimals;
  double rounded;
};

class RoundHalfEvenRounds : public testing::TestWithParam<RoundCase> {};

// EXPECT_EQ compares doubles exactly, so RoundHalfEven must return the very double that the
// expected literal parses to.
TEST_P(RoundHalfEvenRounds, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(RoundHalfEven(GetParam().value, GetParam().decimals), GetParam().rounded);
}

// 0.05 / 4 is 0.0125 and 0.07 / 4 is 0.0175. These halves go to the even third digit, 0.012 and
// 0.018. Likewise 0.0625 goes to 0.062, and 0.12345 at 4 decimals goes to 0.1234.
INSTANTIATE_TEST_SUITE_P(Cases, RoundHalfEvenRounds,
                         testing::Values(RoundCase{"ExactHalfDownToEven", 0.05 / 4, 3, 0.012},
                                         RoundCase{"ExactHalfUpToEven", 0.07 / 4, 3, 0.018},
                                         RoundCase{"QuarterOfPointTwoFive", 0.25 / 4, 3, 0.062},
                                         RoundCase{"AboveHalfGoesUp", 0.126 / 4, 3, 0.032},
                                         RoundCase{"BelowHalfGoesDown", 0.124 / 4, 3, 0.031},
                                         RoundCase{"WholeValueUnchanged", 0.25, 3, 0.25},
                                         RoundCase{"FourDecimals", 0.12345, 4, 0.1234},
                                         RoundCase{"Zero", 0.0, 3, 0.0}),
                         [](const auto& row) { return std::string(row.param.name); });

struct LeadingCase {
  const char* name;
  std::string text;
  double value;
};

class LeadingNumberReads : public testing::TestWithParam<LeadingCase> {};

// LeadingNumber is expected to read the longest prefix of digits holding at most one point. A
// second point ends the number, so "1.2." reads 1.2 and "12.." reads 12. No digits at all, as in
// "" or "...", reads 0.
TEST_P(LeadingNumberReads, LongestLeadingDigitsWithOnePoint) {
  EXPECT_EQ(LeadingNumber(GetParam().text), GetParam().value);
}

// Four hundred nines overflow a double and are expected to read as HUGE_VAL rather than fail. A 1
// placed 401 places after the point underflows to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeadingNumberReads,
    testing::Values(LeadingCase{"NoLeadingZero", ".050", 0.05},
                    LeadingCase{"TrailingZeros", "1.000", 1.0},
                    LeadingCase{"SecondPointEndsIt", "1.2.", 1.2},
                    LeadingCase{"TwoPointsAfterDigits", "12..", 12.0},
                    LeadingCase{"PointAtEnd", "1.", 1.0}, LeadingCase{"LeadingZeros", "0042", 42.0},
                    LeadingCase{"Empty", "", 0.0}, LeadingCase{"OnlyAPoint", ".", 0.0},
                    LeadingCase{"OnlyPoints", "...", 0.0},
                    LeadingCase{"FourHundredDigitsIsHuge", std::string(400, '9'), HUGE_VAL},
                    LeadingCase{"TinyFractionIsZero", "." + std::string(400, '0') + "1", 0.0}),
    [](const auto& row) { return std::string(row.param.name); });

// Numbers are written and read with "." whatever the process locale says.
TEST(NumberTextUnderDecimalCommaLocale, StillUsesFullStops) {
  // Passing nullptr only asks for the current locale. Its name is copied into saved because the
  // returned string may be overwritten by the next setlocale call.
  const char* previous = std::setlocale(LC_ALL, nullptr);
  const std::string saved = previous != nullptr ? previous : "C";
  // Fails rather than skips without the locale: scripts/setup generates it.
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "the de_DE.UTF-8 locale is not installed";
  // Both the C locale and the C++ global locale are switched to a decimal comma, so C library
  // number functions and C++ streams would both see the comma.
  std::locale::global(std::locale("de_DE.UTF-8"));
  const std::string text = NumberText(0.052);
  const std::string fixed = FixedText(0.5, 3);
  const double value = LeadingNumber(".124");
  // Both locales are restored before any check, in reverse order of setting. Later tests in the
  // same process then run under the previous locale whatever these results are.
  std::locale::global(std::locale::classic());
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(text, "0.052");
  EXPECT_EQ(fixed, "0.500");
  // An exact comparison: reading ".124" under the comma locale must give the same double as the
  // literal 0.124.
  EXPECT_EQ(value, 0.124);
}

}  // namespace
}  // namespace serial_engraver
