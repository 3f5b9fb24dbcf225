// Where every part of a job with a fixture goes: its load, its slot, the slot's
// centre (or work offset) and its text, as the job's one sequence of steps gives
// them to every profile; and the fixtures refused before anything is written.
#include "generator/FixtureLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/JobSteps.h"
#include "generator/PrepareJob.h"
#include "generator/StopMessage.h"
#include "tests/support/FixtureEntriesOf.h"

namespace serial_engraver {
namespace {

// One part as the steps place it: "load 1 slot 2 X0.5 Y0 12".
std::string PartRow(int load, int slot, const std::string& where, const std::string& text) {
  return "load " + std::to_string(load) + " slot " + std::to_string(slot) + " " + where + " " +
         text;
}

// A StepSink that WalkJobSteps drives. Each PartStep becomes a PartRow looked up in the prepared
// fixture's places, its after_stop flag is kept at the same index, and each stop not marked first
// is counted.
class RecordedParts : public StepSink {
 public:
  // Holds the job by reference, so the PreparedJob must outlive the recorder, as it does inside
  // each test.
  explicit RecordedParts(const PreparedJob& job) : job_(job) {}
  void Begin() override {}
  void End() override {}
  void Stop(const StopStep& stop) override { stops += stop.first ? 0 : 1; }
  void Part(const PartStep& part) override {
    // place.index is a position in fixture.places, while place.slot is the slot number shown in
    // the row.
    const Slot& slot = job_.fixture.places[static_cast<std::size_t>(part.place.index)];
    // A slot with a work offset is shown by its name alone, such as "G59.2". Other slots are shown
    // by their X and Y texts, such as "X0.5 Y-1.5".
    const std::string where =
        slot.offset.empty() ? "X" + slot.x_text + " Y" + slot.y_text : slot.offset;
    rows.push_back(PartRow(part.place.load, part.place.slot, where, std::string(part.text)));
    starts_load.push_back(part.after_stop);
  }

  std::vector<std::string> rows;
  std::vector<bool> starts_load;
  int stops = 0;

 private:
  const PreparedJob& job_;
};

// Slot numbers in the expected rows count skipped slots. With slots 2 and 5 skipped, load 1 runs
// slots 1, 3, 4 and 6, and each new load starts again at slot 1.
struct LayoutCase {
  const char* name;
  FixtureEntries fixture;
  const char* count;
  std::vector<std::string> parts;  // PartRow of each part, in the order cut
};

// Half an inch along X, rows 1.5 down: the pitches every grid case uses.
FixtureEntries Grid(int columns, int rows, SlotOrder order, std::vector<int> skips = {}) {
  // Skips are slot numbers, so {2, 5} drops slots 2 and 5 from every load.
  return testing_support::GridOf(columns, rows, ".5", "-1.5", order, std::move(skips));
}

class FixtureParts : public testing::TestWithParam<LayoutCase> {};

TEST_P(FixtureParts, GoToTheirLoadSlotPlaceAndText) {
  const LayoutCase& c = GetParam();
  JobSettings entries;
  entries.starting_number = "7";
  entries.plate_count = c.count;
  entries.controller = ControllerProfile::LinuxCnc;
  entries.fixture = c.fixture;
  const PrepareResult prepared = PrepareJob(entries);
  // PrepareJob returns either a prepared job or a problem. The ASSERT stops the test before
  // std::get could throw on a refusal.
  ASSERT_TRUE(std::holds_alternative<PreparedJob>(prepared));
  const PreparedJob& job = std::get<PreparedJob>(prepared);
  RecordedParts recorded(job);
  WalkJobSteps(job, recorded);
  EXPECT_EQ(recorded.rows, c.parts);
  // A stop after every load; each load's first part comes from a stop.
  int loads = 0;
  for (std::size_t i = 0; i < recorded.rows.size(); ++i) {
    // A row starts a load exactly when it names the next load number, as the seventh GridByRows
    // row, "load 2 slot 1 X0 Y0 13", does. starts_load must agree with this row by row.
    const bool first = recorded.rows[i].starts_with("load " + std::to_string(loads + 1) + " ");
    EXPECT_EQ(recorded.starts_load[i], first) << recorded.rows[i];
    loads += first ? 1 : 0;
  }
  // GridByRows reaches load 2, so two stops not marked first must have been seen.
  EXPECT_EQ(recorded.stops, loads);
}

// Count 7 on a six-slot grid spills one part into load 2. By columns, Y changes before X, and the
// snake runs its second row back from X1 to X0. The list accepts a heading, a "#" line, a blank
// line, CRLF and spaces around the comma, and writes 4.0 as "X4". With no fixture, every part is
// its own load at X0 Y0.
INSTANTIATE_TEST_SUITE_P(
    Layouts, FixtureParts,
    testing::Values(
        LayoutCase{"GridByRows",
                   Grid(3, 2, SlotOrder::Rows),
                   "7",
                   {PartRow(1, 1, "X0 Y0", "7"), PartRow(1, 2, "X0.5 Y0", "8"),
                    PartRow(1, 3, "X1 Y0", "9"), PartRow(1, 4, "X0 Y-1.5", "10"),
                    PartRow(1, 5, "X0.5 Y-1.5", "11"), PartRow(1, 6, "X1 Y-1.5", "12"),
                    PartRow(2, 1, "X0 Y0", "13")}},
        LayoutCase{"GridByColumns",
                   Grid(3, 2, SlotOrder::Columns),
                   "6",
                   {PartRow(1, 1, "X0 Y0", "7"), PartRow(1, 2, "X0 Y-1.5", "8"),
                    PartRow(1, 3, "X0.5 Y0", "9"), PartRow(1, 4, "X0.5 Y-1.5", "10"),
                    PartRow(1, 5, "X1 Y0", "11"), PartRow(1, 6, "X1 Y-1.5", "12")}},
        LayoutCase{"GridAsASnake",
                   Grid(3, 2, SlotOrder::Snake),
                   "6",
                   {PartRow(1, 1, "X0 Y0", "7"), PartRow(1, 2, "X0.5 Y0", "8"),
                    PartRow(1, 3, "X1 Y0", "9"), PartRow(1, 4, "X1 Y-1.5", "10"),
                    PartRow(1, 5, "X0.5 Y-1.5", "11"), PartRow(1, 6, "X0 Y-1.5", "12")}},
        LayoutCase{"GridWithSkipsAndAPartialLastLoad",
                   Grid(3, 2, SlotOrder::Rows, {2, 5}),
                   "6",
                   {PartRow(1, 1, "X0 Y0", "7"), PartRow(1, 3, "X1 Y0", "8"),
                    PartRow(1, 4, "X0 Y-1.5", "9"), PartRow(1, 6, "X1 Y-1.5", "10"),
                    PartRow(2, 1, "X0 Y0", "11"), PartRow(2, 3, "X1 Y0", "12")}},
        LayoutCase{"ListWithHeadingCommentsAndBlankLines",
                   testing_support::SlotListOf("X,Y\r\n# the nest plate\n-2,3.25\n\n4.0 , -1\n0,0\n"),
                   "5",
                   {PartRow(1, 1, "X-2 Y3.25", "7"), PartRow(1, 2, "X4 Y-1", "8"),
                    PartRow(1, 3, "X0 Y0", "9"), PartRow(2, 1, "X-2 Y3.25", "10"),
                    PartRow(2, 2, "X4 Y-1", "11")}},
        LayoutCase{"WorkOffsetsWithASkip",
                   [] {
                     // Skipping the second offset drops G55, so the third part opens load 2 back
                     // on G54.
                     FixtureEntries f = testing_support::OffsetsOf({"G54", "G55", "G59.2"});
                     f.skips = {2};
                     return f;
                   }(),
                   "3",
                   {PartRow(1, 1, "G54", "7"), PartRow(1, 3, "G59.2", "8"),
                    PartRow(2, 1, "G54", "9")}},
        LayoutCase{"NoFixtureEveryPartALoad",
                   FixtureEntries{},
                   "2",
                   {PartRow(1, 1, "X0 Y0", "7"), PartRow(2, 1, "X0 Y0", "8")}}),
    [](const auto& row) { return std::string(row.param.name); });

struct RefusalCase {
  const char* name;
  FixtureEntries fixture;
  ControllerProfile profile;
  FixtureFault fault;
  int line = 0;
  int slot = 0;
  int other = 0;
};

FixtureEntries WithClearance(FixtureEntries fixture, const char* clearance) {
  fixture.clearance_z = clearance;
  return fixture;
}

class FixtureRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(FixtureRefusals, AreFoundBeforeAnythingIsWritten) {
  const RefusalCase& c = GetParam();
  JobSettings entries;
  entries.starting_number = "1";
  // Twelve plates from 1 make two-digit texts, the size the overlap cases measure the pitches
  // against.
  entries.plate_count = "12";
  entries.controller = c.profile;
  entries.fixture = c.fixture;
  const PrepareResult prepared = PrepareJob(entries);
  // Null when the result holds no fixture problem, so the ASSERT keeps the checks below from
  // dereferencing it.
  const FixtureProblem* problem = FixtureProblemOf(prepared);
  ASSERT_NE(problem, nullptr);
  EXPECT_EQ(problem->fault, c.fault);
  EXPECT_EQ(problem->line, c.line);
  EXPECT_EQ(problem->slot, c.slot);
  EXPECT_EQ(problem->other, c.other);
}

// A 3x2 grid by rows with only the pitches replaced. Slot 2 is slot 1's neighbour along X and slot
// 4 is the one below it, which is what the overlap cases report.
FixtureEntries Pitched(const char* dx, const char* dy) {
  FixtureEntries fixture = Grid(3, 2, SlotOrder::Rows);
  fixture.pitch_x = dx;
  fixture.pitch_y = dy;
  return fixture;
}

// The second slot number names the slot that is met: X pitch .18 brings slot 2 onto slot 1, and Y
// pitch -.2 brings slot 4 onto it. Skip 7 is reported against the 6 slots there are, and 1001
// slots come back as the count alone. OffsetTwice pairs slots 1 and 3, the two G55s. A clearance
// of .049 carries no slot at all.
INSTANTIATE_TEST_SUITE_P(
    Checks, FixtureRefusals,
    testing::Values(
        // Orientation 2 reads along -Y: two-digit texts need 6 Q across X and 8 Q along Y.
        RefusalCase{"SlotsCloserThanTheTextAcrossTheReading", Pitched(".18", "-1.5"),
                    ControllerProfile::LinuxCnc, FixtureFault::SlotsOverlap, 0, 1, 2},
        RefusalCase{"SlotsCloserThanTheTextAlongTheReading", Pitched("1", "-.2"),
                    ControllerProfile::LinuxCnc, FixtureFault::SlotsOverlap, 0, 1, 4},
        RefusalCase{"ListWithoutSlots", testing_support::SlotListOf("X,Y\n\n# none\n"), ControllerProfile::Grbl,
                    FixtureFault::SlotListEmpty},
        RefusalCase{"ListLineWithASemicolon", testing_support::SlotListOf("0,0\n\n1;2\n"), ControllerProfile::Grbl,
                    FixtureFault::SlotLineMalformed, 3},
        RefusalCase{"ListLineWithThreeNumbers", testing_support::SlotListOf("0,0,1\n"), ControllerProfile::Grbl,
                    FixtureFault::SlotLineMalformed, 1},
        RefusalCase{"ListSlotsOnOnePlace", testing_support::SlotListOf("1,1\n1,1\n"), ControllerProfile::Standard,
                    FixtureFault::SlotsOverlap, 0, 1, 2},
        RefusalCase{"SkipPastTheLastSlot",
                    [] {
                      FixtureEntries f = Grid(3, 2, SlotOrder::Rows);
                      f.skips = {7};
                      return f;
                    }(),
                    ControllerProfile::LinuxCnc, FixtureFault::SkipOutsideLayout, 0, 7, 6},
        RefusalCase{"EverySlotSkipped",
                    [] {
                      // Skipping both offsets leaves no slot to cut, a fault distinct from
                      // skipping a slot past the end.
                      FixtureEntries f = testing_support::OffsetsOf({"G54", "G55"});
                      f.skips = {1, 2};
                      return f;
                    }(),
                    ControllerProfile::LinuxCnc, FixtureFault::EverySlotSkipped},
        RefusalCase{"OffsetPastG59OnGrbl", testing_support::OffsetsOf({"G54", "G59.1"}), ControllerProfile::Grbl,
                    FixtureFault::OffsetNotOnProfile, 0, 2},
        RefusalCase{"OffsetPastG59OnStandard", testing_support::OffsetsOf({"G59.3"}), ControllerProfile::Standard,
                    FixtureFault::OffsetNotOnProfile, 0, 1},
        RefusalCase{"NoWorkOffset", testing_support::OffsetsOf({"G54", "G53"}), ControllerProfile::LinuxCnc,
                    FixtureFault::OffsetUnknown, 0, 2},
        RefusalCase{"OffsetTwice", testing_support::OffsetsOf({"G55", "G56", "G55"}), ControllerProfile::Grbl,
                    FixtureFault::OffsetTwice, 0, 1, 3},
        RefusalCase{"ClearanceBelowSafeZ", WithClearance(Grid(3, 2, SlotOrder::Rows), ".049"),
                    ControllerProfile::LinuxCnc, FixtureFault::ClearanceBelowSafeZ},
        RefusalCase{"TooManySlots", Grid(1001, 1, SlotOrder::Rows), ControllerProfile::LinuxCnc,
                    FixtureFault::TooManySlots, 0, 0, 1001}),
    [](const auto& row) { return std::string(row.param.name); });

// The stop before each load names its blanks, the slots they go to and their texts.
TEST(LoadMessages, NameTheBlanksTheirSlotsAndTexts) {
  JobSettings entries;
  entries.starting_number = "123";
  entries.plate_count = "7";
  entries.serial_format = "SN-{N}";
  entries.digits = 6;
  // Skip 3 splits the six slots into two runs, and digits 6 pads 123 to six places. Five parts
  // therefore take slots 1, 2, 4, 5 and 6.
  entries.fixture = Grid(3, 2, SlotOrder::Rows, {3});
  const PreparedJob job = std::get<PreparedJob>(PrepareJob(entries));
  LoadStep load;
  load.parts = 5;
  load.first_text = "SN-000123";
  load.last_text = "SN-000127";
  // Runs of adjacent slots collapse to ranges, so skip 3 gives "1-2, 4-6". The two texts are the
  // ones set on the LoadStep.
  EXPECT_EQ(LoadMessage(job.fixture, load),
            "Load 5 blanks: slots 1-2, 4-6 get SN-000123 to SN-000127");
  load.parts = 1;
  // With one part, the message goes singular and names just slot 1 and one text.
  EXPECT_EQ(LoadMessage(job.fixture, load), "Load 1 blank: slot 1 gets SN-000123");
  // The final stop names the last load and the total, here load 2 of 2.
  EXPECT_EQ(FixtureDoneMessage(2), "Job done: unload load 2 of 2, then press cycle start to end");
}

}  // namespace
}  // namespace serial_engraver
