// The one step from the entries to a job that can be written: the height rules,
// the derived dimensions as values and texts, and the entries kept as typed.
#include "generator/PrepareJob.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "generator/JobOptions.h"
#include "generator/TextHeight.h"

namespace serial_engraver {
namespace {

// Unwraps the job from PrepareJob's result. std::get throws std::bad_variant_access when the
// result holds a problem instead, so a case that should be accepted but is refused fails the test
// at this call.
PreparedJob Prepared(const JobSettings& entries) {
  return std::get<PreparedJob>(PrepareJob(entries));
}

// Only the starting number and the text height are set. Every other entry keeps the value a
// default-constructed JobSettings gives it.
JobSettings Entries(const char* height) {
  JobSettings entries;
  entries.starting_number = "1234";
  entries.text_height = height;
  return entries;
}

// One row per height: the text typed, the expected quarter, half and full dimension texts, and the
// height text START writes back into the field.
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
  // The expected texts are compared against the typed height exactly as given, including heights
  // that are not multiples of four thousandths.
  const PreparedJob job = Prepared(Entries(c.typed));
  EXPECT_EQ(job.quarter.text, c.quarter);
  EXPECT_EQ(job.half.text, c.half);
  EXPECT_EQ(job.full.text, c.full);
  EXPECT_EQ(job.used_height, c.shown);
  // Full and half are exact multiples of the rounded quarter, not of the typed height. ".126"
  // gives a quarter of 0.0315, which rounds to 0.032, so full becomes 0.128 rather than 0.126.
  EXPECT_DOUBLE_EQ(job.full.value, 4 * job.quarter.value);
  EXPECT_DOUBLE_EQ(job.half.value, 2 * job.quarter.value);

  // START on the rewritten text derives the same dimensions again.
  const PreparedJob again = Prepared(Entries(c.shown));
  // Preparing the shown text must reproduce it. A second START on the rewritten field changes
  // nothing.
  EXPECT_EQ(again.used_height, c.shown);
  EXPECT_EQ(again.quarter.text, job.quarter.text);
}

// Quarter is the typed height divided by four and rounded to three decimals, with ties going to
// the even digit. ".05" gives 0.0125, which stays at 0.012, and ".07" gives 0.0175, which is
// raised to 0.018. Half and full are then 2 and 4 times that. "1.2." and "12.." are read only as
// far as the leading number goes.
INSTANTIATE_TEST_SUITE_P(
    Cases, DerivedFromHeight,
    testing::Values(HeightCase{"LoadDefault", ".124", "0.031", "0.062", "0.124", "0.124"},
                    HeightCase{"MinimumItselfStays", ".04", "0.01", "0.02", "0.04", "0.04"},
                    HeightCase{"HalfRoundsDownToEven", ".05", "0.012", "0.024", "0.048", "0.048"},
                    HeightCase{"QuarterInch", ".25", "0.062", "0.124", "0.248", "0.248"},
                    HeightCase{"HalfRoundsUpToEven", ".07", "0.018", "0.036", "0.072", "0.072"},
                    HeightCase{"OneInch", "1", "0.25", "0.5", "1", "1"},
                    HeightCase{"RequestBetweenSteps", ".126", "0.032", "0.064", "0.128", "0.128"},
                    HeightCase{"SecondPointReadByLeadingNumber", "1.2.", "0.3", "0.6", "1.2",
                               "1.2"},
                    HeightCase{"TwoPointsAfterDigits", "12..", "3", "6", "12", "12"}),
    [](const auto& row) { return std::string(row.param.name); });

// The same rules in millimetres: at least 1.0 mm, Q to a thousandth of a
// millimetre, the height used shown to three decimals.
class DerivedFromMillimetreHeight : public testing::TestWithParam<HeightCase> {};

TEST_P(DerivedFromMillimetreHeight, GivesTheDimensionTextsAndTheHeightActuallyUsed) {
  const HeightCase& c = GetParam();
  // ApplyUnits switches the job to millimetres. The case's height is then set again, so the text
  // prepared is the row's own, whatever ApplyUnits left in the field.
  const auto prepared = [](const char* height) {
    JobSettings entries = Entries(height);
    ApplyUnits(entries, Units::Millimetre);
    entries.text_height = height;
    return Prepared(entries);
  };
  const PreparedJob job = prepared(c.typed);
  // The units chosen must reach the prepared machine settings, not only the height rules.
  EXPECT_EQ(job.machine.units, Units::Millimetre);
  EXPECT_EQ(job.quarter.text, c.quarter);
  EXPECT_EQ(job.half.text, c.half);
  EXPECT_EQ(job.full.text, c.full);
  EXPECT_EQ(job.used_height, c.shown);
  const PreparedJob again = prepared(c.shown);
  EXPECT_EQ(again.used_height, c.shown);
}

// The same rounding applies at a thousandth of a millimetre. 3.15 / 4 = 0.7875 rounds up to the
// even 0.788, giving a full height of 3.152. 3.33 / 4 = 0.8325 stays at 0.832, giving 3.328.
INSTANTIATE_TEST_SUITE_P(
    Cases, DerivedFromMillimetreHeight,
    testing::Values(HeightCase{"Default", "3", "0.75", "1.5", "3", "3"},
                    HeightCase{"MinimumItselfStays", "1", "0.25", "0.5", "1", "1"},
                    HeightCase{"HalfRoundsUpToEven", "3.15", "0.788", "1.576", "3.152", "3.152"},
                    HeightCase{"HalfRoundsDownToEven", "3.33", "0.832", "1.664", "3.328", "3.328"},
                    HeightCase{"ThreeDecimalsKept", "3.3", "0.825", "1.65", "3.3", "3.3"},
                    HeightCase{"LargeHeight", "25.4", "6.35", "12.7", "25.4", "25.4"}),
    [](const auto& row) { return std::string(row.param.name); });

// A height below the unit's smallest is refused, never raised: ".124" typed in a
// millimetre job would otherwise engrave 1 mm digits without a word.
struct SmallHeightCase {
  // Fields: a case name, the units applied, the height text typed, and whether START must refuse
  // it.
  const char* name;
  Units units;
  const char* height;
  bool refused;
};

class SmallestHeight : public testing::TestWithParam<SmallHeightCase> {};

TEST_P(SmallestHeight, IsTheLeastStartAccepts) {
  const SmallHeightCase& c = GetParam();
  // The entries start from an inch height. The units are applied before the row's height is set,
  // so the height checked is the row's text read in the row's units.
  JobSettings entries = Entries(".124");
  ApplyUnits(entries, c.units);
  entries.text_height = c.height;
  const PrepareResult result = PrepareJob(entries);
  if (c.refused) {
    // ProblemOf gives a pointer to the problem, or null when the job was prepared. ASSERT stops
    // the test before the dereference below when it is null.
    ASSERT_NE(ProblemOf(result), nullptr);
    EXPECT_EQ(*ProblemOf(result), JobProblem::TextHeightTooSmall);
  } else {
    EXPECT_EQ(ProblemOf(result), nullptr);
  }
}

// "..." holds no number at all and is refused like any height below the minimum. ".04" and "1" are
// the smallest heights accepted in inches and millimetres.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmallestHeight,
    testing::Values(SmallHeightCase{"InchBelow", Units::Inch, ".0399", true},
                    SmallHeightCase{"InchOnlyPoints", Units::Inch, "...", true},
                    SmallHeightCase{"InchSmallest", Units::Inch, ".04", false},
                    SmallHeightCase{"MillimetreBelow", Units::Millimetre, "0.999", true},
                    SmallHeightCase{"InchHeightTypedInAMillimetreJob", Units::Millimetre, ".124",
                                    true},
                    SmallHeightCase{"MillimetreSmallest", Units::Millimetre, "1", false}),
    [](const auto& row) { return std::string(row.param.name); });

// The trailing zero is kept. The prepared job carries the entry's own text, while used_height
// holds the rewritten form, such as "0.124".
TEST(PrepareJob, KeepsTheTextHeightAsTyped) {
  EXPECT_EQ(Prepared(Entries(".1240")).text_height, ".1240");
}

struct PlungeCase {
  const char* name;
  const char* depth;
  const char* safe_z;
  const char* plunge;
};

class PlungeDistance : public testing::TestWithParam<PlungeCase> {};

// The plunge is depth plus safe distance, written with trailing zeros dropped. The safe distance
// itself is passed on unchanged.
TEST_P(PlungeDistance, IsDepthPlusSafeDistance) {
  JobSettings entries = Entries(".124");
  entries.depth = GetParam().depth;
  entries.safe_z = GetParam().safe_z;
  const PreparedJob job = Prepared(entries);
  EXPECT_EQ(job.plunge.text, GetParam().plunge);
  EXPECT_EQ(job.safe_z, GetParam().safe_z);  // printed as the list item reads
}

// ".002" + ".050" = 0.052. ".020" + "1.000" = 1.02, with its trailing zero dropped, while safe_z
// stays "1.000".
INSTANTIATE_TEST_SUITE_P(Cases, PlungeDistance,
                         testing::Values(PlungeCase{"LoadDefaults", ".002", ".050", "0.052"},
                                         PlungeCase{"DeepWithOneInch", ".020", "1.000", "1.02"},
                                         PlungeCase{"Shallowest", ".001", ".025", "0.026"}),
                         [](const auto& row) { return std::string(row.param.name); });

// lead[n] is 2 × (n − 1) quarter heights. With a quarter of 0.031, lead[4] = 6 × 0.031 = 0.186 and
// lead[15] = 28 × 0.031 = 0.868. A single digit has a lead of "0".
TEST(PrepareJob, LeadOfEachDigitCountIsTwoQuarterHeightsPerDigitAfterTheFirst) {
  const PreparedJob job = Prepared(Entries(".124"));
  EXPECT_EQ(job.lead[1].text, "0");
  EXPECT_EQ(job.lead[4].text, "0.186");
  EXPECT_EQ(job.lead[15].text, "0.868");
  EXPECT_DOUBLE_EQ(job.lead[15].value, 28 * job.quarter.value);
}

TEST(PrepareJob, TakesTheOptionsAndTheNumbersAsTyped) {
  JobSettings entries = Entries(".124");
  entries.starting_number = "0099";
  entries.plate_count = "003";
  entries.controller = ControllerProfile::Grbl;
  ApplyOrientation(entries, 7);
  ApplyZDirection(entries, ZDirection::Minus);
  ApplyArcCodes(entries, true);
  // The entries are copied first so the check at the end can show that PrepareJob left them as
  // they were.
  const JobSettings before = entries;
  const PreparedJob job = Prepared(entries);
  // Leading zeros are dropped when the numbers are read: "0099" is 99 and "003" is 3. Plate 3 is
  // 99 + 2 = 101, so plates count from 1.
  EXPECT_EQ(job.first_number, 99U);
  EXPECT_EQ(job.plate_count, 3);
  EXPECT_EQ(job.PlateNumber(3), 101U);
  EXPECT_EQ(job.orientation.number, 7);
  EXPECT_EQ(job.zdirection, ZDirection::Minus);
  // Turning arc codes on is expected to show in the job as ArcSense::Swapped.
  EXPECT_EQ(job.arcs, ArcSense::Swapped);
  EXPECT_EQ(job.controller, ControllerProfile::Grbl);
  EXPECT_EQ(entries.text_height, before.text_height);  // the entries are never changed
}

// Entries outside what START accepts throw instead of returning a JobProblem. A non-digit or empty
// starting number gives std::invalid_argument, and an orientation of 9 gives std::out_of_range.
TEST(PrepareJob, RefusesEntriesTheFrontEndShouldHaveChecked) {
  JobSettings entries = Entries(".124");
  entries.starting_number = "12a";
  EXPECT_THROW((void)PrepareJob(entries), std::invalid_argument);
  entries.starting_number = "";
  EXPECT_THROW((void)PrepareJob(entries), std::invalid_argument);
  entries.starting_number = "1";
  entries.orientation = 9;
  EXPECT_THROW((void)PrepareJob(entries), std::out_of_range);
}

}  // namespace
}  // namespace serial_engraver
