// The height rules at START: the minimum height and the derived dimension texts.
#include "generator/Dimensions.h"

#include <gtest/gtest.h>

#include <string>

namespace serial_engraver {
namespace {

// One row per typed height, with the three dimension texts DeriveDimensions must set and the text
// it returns. In these rows the quarter is the height over four, rounded to thousandths with ties
// to even, and half and full are two and four quarters: .126 gives .0315, then 0.032, 0.064 and
// 0.128.
struct HeightCase {
  const char* name;
  const char* typed;
  const char* quarter;
  const char* half;
  const char* full;
  const char* shown;  // the Txtheight text after START
};

class DerivedFromHeight : public testing::TestWithParam<HeightCase> {};

TEST_P(DerivedFromHeight, GivesTheDimensionTextsAndTheHeightActuallyUsed) {
  const HeightCase& c = GetParam();
  JobSettings settings;
  // The raised text, not the typed one, reaches DeriveDimensions, so a row below the minimum such
  // as ".03" derives exactly as ".04" does.
  settings.textheight = ApplyMinimumHeight(c.typed);
  const std::string shown = DeriveDimensions(settings);
  EXPECT_EQ(settings.quarterheight, c.quarter);
  EXPECT_EQ(settings.halfheight, c.half);
  EXPECT_EQ(settings.fullheight, c.full);
  EXPECT_EQ(shown, c.shown);

  // START on the rewritten text derives the same dimensions again.
  JobSettings again;
  // Feeding the shown text back must change nothing. 0.048 quarters to 0.012 and multiplies back
  // to 0.048, so the rewritten height is a fixed point.
  again.textheight = ApplyMinimumHeight(shown);
  EXPECT_EQ(DeriveDimensions(again), shown);
  EXPECT_EQ(again.quarterheight, settings.quarterheight);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DerivedFromHeight,
    testing::Values(HeightCase{"LoadDefault", ".124", "0.031", "0.062", "0.124", "0.124"},
                    HeightCase{"BelowMinimumRaised", ".03", "0.01", "0.02", "0.04", "0.04"},
                    HeightCase{"MinimumItselfStays", ".04", "0.01", "0.02", "0.04", "0.04"},
                    HeightCase{"OnlyPointsRaised", "...", "0.01", "0.02", "0.04", "0.04"},
                    HeightCase{"HalfRoundsDownToEven", ".05", "0.012", "0.024", "0.048", "0.048"},
                    HeightCase{"QuarterInch", ".25", "0.062", "0.124", "0.248", "0.248"},
                    HeightCase{"HalfRoundsUpToEven", ".07", "0.018", "0.036", "0.072", "0.072"},
                    HeightCase{"OneInch", "1", "0.25", "0.5", "1", "1"},
                    HeightCase{"RequestBetweenSteps", ".126", "0.032", "0.064", "0.128", "0.128"},
                    HeightCase{"SecondPointReadByLeadingNumber", "1.2.", "0.3", "0.6", "1.2", "1.2"},
                    HeightCase{"TwoPointsAfterDigits", "12..", "3", "6", "12", "12"}),
    [](const auto& row) { return std::string(row.param.name); });

// An empty entry counts as below the minimum. ".04" itself comes back untouched, so the test is
// strictly below. Heights that are kept are returned exactly as typed, with any leading "0."
// included.
TEST(ApplyMinimumHeight, ReplacesOnlyHeightsBelowPointZeroFour) {
  EXPECT_EQ(ApplyMinimumHeight(".0399"), ".040");
  EXPECT_EQ(ApplyMinimumHeight(""), ".040");
  EXPECT_EQ(ApplyMinimumHeight(".04"), ".04");
  EXPECT_EQ(ApplyMinimumHeight("0.124"), "0.124");
}

struct PlungeCase {
  const char* name;
  const char* depth;
  const char* zsafe;
  const char* plunge;
};

class PlungeDistance : public testing::TestWithParam<PlungeCase> {};

TEST_P(PlungeDistance, IsDepthPlusSafeDistance) {
  JobSettings settings;
  settings.depth = GetParam().depth;
  settings.zsafe = GetParam().zsafe;
  (void)DeriveDimensions(settings);
  // The plunge is the sum of the two texts, written without trailing zeros: .020 plus 1.000 gives
  // "1.02", and .002 plus .050 gives "0.052".
  EXPECT_EQ(settings.plungedistance, GetParam().plunge);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlungeDistance,
                         testing::Values(PlungeCase{"LoadDefaults", ".002", ".050", "0.052"},
                                         PlungeCase{"DeepWithOneInch", ".020", "1.000", "1.02"},
                                         PlungeCase{"Shallowest", ".001", ".025", "0.026"}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace serial_engraver
