// What the spindle speed, the dwell and the load position's numbers accept, and
// how an accepted speed is printed.
#include "rules/MachineOptionRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace serial_engraver {
namespace {

// Tests SpindleSpeedValue, DwellSecondsValue and IsMachineNumber over tables of typed texts. The
// two value functions give the text to print, or nullopt when refused, so a ValueCase checks both
// acceptance and the printed form. IsMachineNumber only accepts or refuses, with a leading minus
// allowed for X and Y but not Z. Each row's name becomes its test's name.
struct ValueCase {
  const char* name;
  const char* text;
  std::optional<std::string> value;  // nothing when refused
};

class SpindleSpeed : public testing::TestWithParam<ValueCase> {};

TEST_P(SpindleSpeed, TakesOneTo99999InWholeDigits) {
  // Accepted values run from 1 to 99999. 06 is accepted and printed as 6, but 000006 is refused
  // although its value is also 6, so more than the value is checked.
  EXPECT_EQ(SpindleSpeedValue(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpindleSpeed,
                         testing::Values(ValueCase{"Lowest", "1", "1"},
                                         ValueCase{"Highest", "99999", "99999"},
                                         ValueCase{"LeadingZeroDropped", "06", "6"},
                                         ValueCase{"Zero", "0", std::nullopt},
                                         ValueCase{"AboveTheHighest", "100000", std::nullopt},
                                         ValueCase{"TooManyLeadingZeros", "000006", std::nullopt},
                                         ValueCase{"Empty", "", std::nullopt},
                                         ValueCase{"Fraction", "1200.5", std::nullopt},
                                         ValueCase{"Negative", "-1200", std::nullopt},
                                         ValueCase{"Spaces", " 1200", std::nullopt}),
                         [](const auto& row) { return std::string(row.param.name); });

class DwellSeconds : public testing::TestWithParam<ValueCase> {};

TEST_P(DwellSeconds, TakesAPlainNumberTheControllerReadsAsItLooks) {
  // Accepted text is given back exactly as typed: 060.000 stays 060.000, with no trimming of
  // zeros.
  EXPECT_EQ(DwellSecondsValue(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DwellSeconds,
    testing::Values(ValueCase{"Whole", "2", "2"}, ValueCase{"Fraction", "1.5", "1.5"},
                    ValueCase{"NoLeadingDigit", ".5", ".5"}, ValueCase{"Zero", "0", "0"},
                    ValueCase{"TrailingPoint", "2.", "2."},
                    // "G4 P1.2." is no number a controller reads.
                    ValueCase{"TwoPoints", "1.2.", std::nullopt},
                    ValueCase{"PointAlone", ".", std::nullopt},
                    ValueCase{"Empty", "", std::nullopt}, ValueCase{"Negative", "-2", std::nullopt},
                    ValueCase{"Unit", "2s", std::nullopt},
                    ValueCase{"DecimalComma", "1,5", std::nullopt},
                    ValueCase{"ElevenCharacters", "12345678901", std::nullopt},
                    // At most a minute: a longer wait is a slip of the keyboard.
                    ValueCase{"AMinute", "60", "60"}, ValueCase{"AMinuteWithZeros", "060.000", "060.000"},
                    ValueCase{"JustPastAMinute", "60.001", std::nullopt},
                    ValueCase{"SixtyOne", "61", std::nullopt},
                    ValueCase{"TenDigits", "9999999999", std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

struct NumberCase {
  const char* name;
  const char* text;
  bool as_x_or_y;  // X and Y may be negative; Z may not
  bool accepted;
};

class MachineNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(MachineNumber, IsDigitsWithAtMostOnePointAndASignOnlyWhereAllowed) {
  // -123456.78 is ten characters counting sign and point, and passes; one more digit makes eleven
  // and is refused. A minus alone, a plus sign, a second point or an exponent is refused whatever
  // the axis.
  EXPECT_EQ(IsMachineNumber(GetParam().text, GetParam().as_x_or_y), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(Cases, MachineNumber,
                         testing::Values(NumberCase{"NegativeX", "-4", true, true},
                                         NumberCase{"NegativeZ", "-1", false, false},
                                         NumberCase{"Fraction", "2.5", false, true},
                                         NumberCase{"MinusAlone", "-", true, false},
                                         NumberCase{"PlusSign", "+1", true, false},
                                         NumberCase{"TwoPoints", "1.2.3", true, false},
                                         NumberCase{"Exponent", "1e3", true, false},
                                         NumberCase{"TenCharacters", "-123456.78", true, true},
                                         NumberCase{"ElevenCharacters", "-1234567.89", true,
                                                    false}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace serial_engraver
