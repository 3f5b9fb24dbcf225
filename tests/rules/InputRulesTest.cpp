// The character rules of the three typed fields, the ".." correction and readiness.
#include "rules/InputRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace serial_engraver {
namespace {

// Table-driven tests of ValidateDigits, ValidateHeight, HeightReplacement and CheckReady. Each
// TextCase pairs a text with whether the rule accepts it, and each ReadyCase pairs a set of window
// inputs with the first NotReady reason, or none. Readiness cases start from Ready(), where every
// input is present and valid, and With changes only what a case is about, so each row shows the
// effect of that change alone. The name member becomes each test's name through the lambda given
// to every suite.
struct TextCase {
  const char* name;
  const char* text;
  bool valid;
};

class DigitsRule : public testing::TestWithParam<TextCase> {};

// Empty text is valid here, because whether a field is filled is checked by CheckReady instead.
// Only the ASCII digits count, so the two bytes of NonAsciiDigit are refused.
TEST_P(DigitsRule, AcceptsOnlyTheTenDigits) {
  EXPECT_EQ(ValidateDigits(GetParam().text), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DigitsRule,
    testing::Values(TextCase{"Empty", "", true}, TextCase{"LeadingZeros", "0042", true},
                    TextCase{"Letter", "12a", false}, TextCase{"MinusSign", "-5", false},
                    TextCase{"LeadingSpace", " 5", false}, TextCase{"DecimalPoint", "1.5", false},
                    TextCase{"ThousandsSeparator", "1,000", false},
                    TextCase{"NonAsciiDigit", "\xd9\xa3", false}),
    [](const auto& row) { return std::string(row.param.name); });

class HeightRule : public testing::TestWithParam<TextCase> {};

// Trailing points after the digits are accepted, as in 1.2. and 12.., but any digit after a second
// point is refused. Signs, commas, exponents and spaces never pass.
TEST_P(HeightRule, AcceptsDigitsAPointDigitsAndTrailingPoints) {
  EXPECT_EQ(ValidateHeight(GetParam().text), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeightRule,
    testing::Values(TextCase{"Empty", "", true}, TextCase{"NoLeadingZero", ".124", true},
                    TextCase{"LeadingZero", "0.124", true}, TextCase{"WholeNumber", "1", true},
                    TextCase{"PointAtEnd", "1.", true}, TextCase{"Half", ".5", true},
                    TextCase{"SecondPointAtEnd", "1.2.", true},
                    TextCase{"TwoPointsAtEnd", "12..", true}, TextCase{"OnlyPoints", "...", true},
                    TextCase{"DigitAfterSecondPoint", "1.2.3", false},
                    TextCase{"DigitAfterTwoPoints", "1..2", false},
                    TextCase{"Comma", "0,125", false}, TextCase{"Exponent", "1e-3", false},
                    TextCase{"LeadingSpace", " .1", false}, TextCase{"MinusSign", "-.1", false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(HeightReplacement, OnlyTwoFullStopsBecomeOne) {
  // Only the exact text .. is replaced, by a single point. One point, three points, or digits
  // before the points give nullopt, meaning no replacement.
  EXPECT_EQ(HeightReplacement(".."), std::optional<std::string>("."));
  EXPECT_EQ(HeightReplacement("."), std::nullopt);
  EXPECT_EQ(HeightReplacement("..."), std::nullopt);
  EXPECT_EQ(HeightReplacement("1.."), std::nullopt);
}

struct ReadyCase {
  const char* name;
  ReadinessInputs inputs;
  std::optional<NotReady> reason;  // nothing: ready
};

class Readiness : public testing::TestWithParam<ReadyCase> {};

TEST_P(Readiness, NeedsEveryInputPresentAndValidAndNamesTheFirstThatIsNot) {
  EXPECT_EQ(CheckReady(GetParam().inputs), GetParam().reason);
}

// Every text is filled and every validity flag is true, so a case that changes nothing is ready.
ReadinessInputs Ready() {
  return {"1234", "10", ".124", ".002", "10", ".050", "Engraving_M2.GC", true, true, true};
}

template <typename Change>
ReadinessInputs With(Change change) {
  // Ready() is copied for each row, so one row's change never reaches another.
  ReadinessInputs inputs = Ready();
  change(inputs);
  return inputs;
}

// Zero plates is a present count and stays ready. A height of only a point counts as missing,
// while three points count as present and the job is ready.
INSTANTIATE_TEST_SUITE_P(
    Cases, Readiness,
    testing::Values(
        ReadyCase{"AllPresent", Ready(), std::nullopt},
        ReadyCase{"NoStartingNumber", With([](auto& in) { in.starting_number = ""; }),
                  NotReady::StartingNumberMissing},
        ReadyCase{"InvalidStartingNumber", With([](auto& in) { in.starting_number_valid = false; }),
                  NotReady::StartingNumberInvalid},
        ReadyCase{"NoCount", With([](auto& in) { in.plate_count = ""; }),
                  NotReady::CountMissing},
        ReadyCase{"InvalidCount", With([](auto& in) { in.plate_count_valid = false; }),
                  NotReady::CountInvalid},
        ReadyCase{"ZeroPlatesIsReady", With([](auto& in) { in.plate_count = "0"; }),
                  std::nullopt},
        ReadyCase{"InvalidHeight", With([](auto& in) { in.text_height_valid = false; }),
                  NotReady::HeightInvalid},
        ReadyCase{"NoHeight", With([](auto& in) { in.text_height = ""; }), NotReady::HeightMissing},
        ReadyCase{"HeightOnlyAPoint", With([](auto& in) { in.text_height = "."; }),
                  NotReady::HeightMissing},
        ReadyCase{"HeightThreePoints", With([](auto& in) { in.text_height = "..."; }), std::nullopt},
        ReadyCase{"NoDepth", With([](auto& in) { in.depth = ""; }), NotReady::DepthMissing},
        ReadyCase{"NoFeedrate", With([](auto& in) { in.feed_rate = ""; }),
                  NotReady::FeedRateMissing},
        ReadyCase{"NoSafeZ", With([](auto& in) { in.safe_z = ""; }), NotReady::SafeZMissing},
        ReadyCase{"NoFileName", With([](auto& in) { in.filename = ""; }),
                  NotReady::FileNameMissing},
        // Several at once: the first in the window's order, an invalid text before an empty one.
        ReadyCase{"InvalidStartBeforeAnEmptyOne", With([](auto& in) {
                    in.starting_number_valid = false;
                    in.starting_number = "";
                  }),
                  NotReady::StartingNumberInvalid},
        ReadyCase{"CountBeforeDepthAndFileName", With([](auto& in) {
                    in.plate_count = "";
                    in.depth = "";
                    in.filename = "";
                  }),
                  NotReady::CountMissing},
        ReadyCase{"FeedrateBeforeFileName", With([](auto& in) {
                    in.feed_rate = "";
                    in.filename = "";
                  }),
                  NotReady::FeedRateMissing}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace serial_engraver
