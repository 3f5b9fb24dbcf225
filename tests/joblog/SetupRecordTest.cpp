// What the log keeps of a job's setup (fixture, filled slots, date, code,
// marking rules), made from the job as it is written, and each plate's load
// and slot read back from the record alone.
#include "joblog/SetupRecord.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "generator/PrepareJob.h"
#include "joblog/JobDescription.h"
#include "tests/support/FixtureEntriesOf.h"

namespace serial_engraver::joblog {
namespace {

// Six plates SN-000001 up, dated 3 February 2026: a job every case can hold.
JobSettings SixPlates() {
  // Counts and dates are set as entered text, and PrepareJob parses them. Every other setting
  // keeps its JobSettings default.
  JobSettings entries;
  entries.starting_number = "1";
  entries.plate_count = "6";
  entries.serial_format = "SN-{N}";
  entries.digits = 6;
  entries.job_date = "2026-02-03";
  return entries;
}

// If PrepareJob rejects the job, EXPECT_NE fails the current test but an empty JobRecord is still
// returned, so the caller's checks run instead of dereferencing null. The output path is fixed,
// and the third argument is left empty.
JobRecord RecordOf(const JobSettings& entries) {
  const PrepareResult prepared = PrepareJob(entries);
  const auto* job = std::get_if<PreparedJob>(&prepared);
  EXPECT_NE(job, nullptr) << "the case's job must be one the program writes";
  return job ? DescribeJob(entries, *job, {}, "/jobs/plates.ngc") : JobRecord{};
}

// described is the expected record.fixture text. filled_slots is the expected comma list of slot
// numbers in the order they are filled.
struct FixtureCase {
  const char* name;
  FixtureEntries fixture;
  std::string described;
  std::string filled_slots;
  friend void PrintTo(const FixtureCase& row, std::ostream* out) { *out << row.name; }
};

// Both helpers take the fixture by value and return the changed copy, so they can wrap a GridOf or
// OffsetsOf call inside the case list.
FixtureEntries WithSkips(FixtureEntries fixture, std::vector<int> skips) {
  fixture.skips = std::move(skips);
  return fixture;
}

FixtureEntries WithClearance(FixtureEntries fixture, const char* clearance) {
  fixture.clearance_z = clearance;
  return fixture;
}

class FixtureRecords : public testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureRecords, NameTheLayoutAsGivenAndTheSlotsInFillOrder) {
  JobSettings entries = SixPlates();
  entries.fixture = GetParam().fixture;
  const JobRecord record = RecordOf(entries);
  EXPECT_EQ(record.fixture, GetParam().described);
  EXPECT_EQ(record.filled_slots, GetParam().filled_slots);
}

// Numbers keep the form they were typed in ("1.500", "-1.5", ".25"), and skips keep their given
// order in the description ("skip 5,2"). The filled slots leave the skips out: a 3x2 grid skipping
// 3 fills 1,2,4,5,6. Single parts record empty strings for both fields, while one offset still
// counts as a fixture with slot 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixtureRecords,
    testing::Values(
        FixtureCase{"SinglePartsRecordNoFixture", FixtureEntries{}, "", ""},
        FixtureCase{"GridByRowsWithASkip",
                    WithSkips(testing_support::GridOf(3, 2, "1.500", "1.250", SlotOrder::Rows), {3}),
                    "grid 3x2 pitch 1.500,1.250 rows skip 3", "1,2,4,5,6"},
        FixtureCase{"GridByColumnsWithTwoSkips",
                    WithSkips(testing_support::GridOf(2, 3, "1.5", "-1.5", SlotOrder::Columns), {5, 2}),
                    "grid 2x3 pitch 1.5,-1.5 columns skip 5,2", "1,3,4,6"},
        FixtureCase{"SnakeWithClearance",
                    WithClearance(testing_support::GridOf(3, 2, "1.5", "1.5", SlotOrder::Snake), ".25"),
                    "grid 3x2 pitch 1.5,1.5 snake clearance .25", "1,2,3,4,5,6"},
        FixtureCase{"ListOfCentres", testing_support::SlotListOf("X,Y\n0,0\n2,0\n4,0.5\n"), "slots 3 at 0,0 2,0 4,0.5",
                    "1,2,3"},
        FixtureCase{"OffsetsWithASkip", WithSkips(testing_support::OffsetsOf({"G54", "G55", "G56"}), {2}),
                    "offsets G54,G55,G56 skip 2", "1,3"},
        FixtureCase{"OneOffsetIsAFixtureOfOneSlot", testing_support::OffsetsOf({"G55"}), "offsets G55", "1"}));

// code_data, module, tool and rule are the expected record strings for code_data, code_module,
// code_tool and rules.
struct MarkingCase {
  const char* name;
  Units units;
  CodeSettings code;
  MarkingRules rules;
  std::string code_data;
  std::string module;
  std::string tool;
  std::string rule;
  friend void PrintTo(const MarkingCase& row, std::ostream* out) { *out << row.name; }
};

// Code builds enabled code settings. flat stays empty unless the tool is CodeTool::Flat.
CodeSettings Code(const char* data, const char* module, CodeTool tool, const char* flat = "") {
  CodeSettings code;
  code.enabled = true;
  code.data = data;
  code.module = module;
  code.tool = tool;
  code.flat_diameter = flat;
  return code;
}

// Uii leaves data and module empty on a V90 and sets only cage and part. The record then reads
// "UII 1ABC5 PN-1234" with the default module ".020".
CodeSettings Uii(const char* cage, const char* part) {
  CodeSettings code = Code("", "", CodeTool::V90);
  code.cage = cage;
  code.part = part;
  return code;
}

class MarkingRecords : public testing::TestWithParam<MarkingCase> {};

TEST_P(MarkingRecords, KeepTheCodeAndRulesTheJobWasWrittenWith) {
  JobSettings entries = SixPlates();
  entries.units = GetParam().units;
  // A millimetre case replaces text height, depth, safe height and feed with millimetre figures so
  // the job still prepares in those units.
  if (entries.units == Units::Millimetre) {
    entries.text_height = "3";
    entries.depth = "0.1";
    entries.safe_z = "1.5";
    entries.feed_rate = "250";
  }
  entries.code = GetParam().code;
  entries.rules = GetParam().rules;
  const JobRecord record = RecordOf(entries);
  EXPECT_EQ(record.job_date, "2026-02-03");
  EXPECT_EQ(record.code_data, GetParam().code_data);
  EXPECT_EQ(record.code_module, GetParam().module);
  EXPECT_EQ(record.code_tool, GetParam().tool);
  EXPECT_EQ(record.rules, GetParam().rule);
}

// Empty data and module are recorded as the values actually used: "{TEXT}", with ".020" in inches
// or "0.5" in millimetres. A flat tool records its diameter ("flat:0.4"). No code and no rules
// record four empty strings.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkingRecords,
    testing::Values(
        MarkingCase{"NoCodeNoRules", Units::Inch, CodeSettings{}, MarkingRules::None, "", "", "",
                    ""},
        MarkingCase{"TheDefaultsAsUsed", Units::Inch, Code("", "", CodeTool::V90),
                    MarkingRules::None, "{TEXT}", ".020", "v90", ""},
        MarkingCase{"ATemplateAModuleAndAV60", Units::Inch,
                    Code("PN 1234/{YYYY}-{N}", ".025", CodeTool::V60), MarkingRules::Atf,
                    "PN 1234/{YYYY}-{N}", ".025", "v60", "atf"},
        MarkingCase{"AFlatToolInMillimetres", Units::Millimetre,
                    Code("{TEXT}", "", CodeTool::Flat, "0.4"), MarkingRules::Mil130, "{TEXT}",
                    "0.5", "flat:0.4", "mil130"},
        MarkingCase{"AUniqueIdentifier", Units::Inch, Uii("1ABC5", "PN-1234"), MarkingRules::None,
                    "UII 1ABC5 PN-1234", ".020", "v90", ""}));

// With job_date cleared, PrepareJob falls back to the CalendarDate it is handed, and the record
// stores that date as "2027-01-01".
TEST(JobDate, IsTheDayTheJobWasDatedWithEvenWhenNotGiven) {
  JobSettings entries = SixPlates();
  entries.job_date.clear();
  const PrepareResult prepared = PrepareJob(entries, CalendarDate{2027, 1, 1});
  ASSERT_TRUE(std::holds_alternative<PreparedJob>(prepared));
  const JobRecord record = DescribeJob(entries, std::get<PreparedJob>(prepared), {}, "/jobs/a.ngc");
  EXPECT_EQ(record.job_date, "2027-01-01");
}

// plates becomes record.plate_count, and plate is the 1-based plate asked for. place is nullopt
// when no place is expected.
struct PlaceCase {
  const char* name;
  std::string filled_slots;
  std::int64_t plates;
  std::int64_t plate;
  std::optional<PlatePlace> place;
  friend void PrintTo(const PlaceCase& row, std::ostream* out) { *out << row.name; }
};

class PlatePlaces : public testing::TestWithParam<PlaceCase> {};

// Only filled_slots and plate_count are set, which shows that PlaceOfPlate needs nothing else from
// the record.
TEST_P(PlatePlaces, AreReadFromTheRecordByThePlatesIndex) {
  JobRecord record;
  record.filled_slots = GetParam().filled_slots;
  record.plate_count = GetParam().plates;
  const std::optional<PlatePlace> place = PlaceOfPlate(record, GetParam().plate);
  ASSERT_EQ(place.has_value(), GetParam().place.has_value());
  if (place) {
    EXPECT_EQ(place->load, GetParam().place->load);
    EXPECT_EQ(place->slot, GetParam().place->slot);
  }
}

// Each load holds as many plates as the list has entries. With "1,2,4,5,6", five plates fit per
// load, so plate 3 is the third entry, slot 4. Plate 7 is load (7-1)/5+1 = 2 at entry (7-1)%5 = 1,
// slot 2. "3,2,1" gives plate 2 the second entry, 2. An empty or malformed list ("1,,2") means one
// plate per load in slot 1. Plate 0 and plates past plate_count have no place.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlatePlaces,
    testing::Values(
        PlaceCase{"FirstPlateFirstSlot", "1,2,4,5,6", 7, 1, PlatePlace{1, 1}},
        PlaceCase{"PastTheSkip", "1,2,4,5,6", 7, 3, PlatePlace{1, 4}},
        PlaceCase{"LastOfTheFirstLoad", "1,2,4,5,6", 7, 5, PlatePlace{1, 6}},
        PlaceCase{"SecondLoadStartsAgain", "1,2,4,5,6", 7, 7, PlatePlace{2, 2}},
        PlaceCase{"SnakeOrderAsFilled", "3,2,1", 4, 2, PlatePlace{1, 2}},
        PlaceCase{"SinglePartsALoadEach", "", 10, 4, PlatePlace{4, 1}},
        PlaceCase{"PlateZeroIsNone", "1,2", 4, 0, std::nullopt},
        PlaceCase{"PastTheLastPlateIsNone", "1,2", 4, 5, std::nullopt},
        PlaceCase{"AListNotWrittenByTheProgramReadsAsSingleParts", "1,,2", 3, 2,
                  PlatePlace{2, 1}}));

}  // namespace
}  // namespace serial_engraver::joblog
