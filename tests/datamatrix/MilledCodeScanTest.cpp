// The test that matters: a code milled by a written program scans. For each
// profile, orientation and kind of data the program is read back through the
// toolpath reader, its dots are drawn at their places and sizes as seen from
// above (from below for the mirrored orientations, whose text reads from
// there), and libdmtx, a decoder the program does not use, reads exactly the
// data the code was to carry. As a reader of dot-marked codes does, the picture
// is closed over the gaps between neighbouring dots first (up to 40% of a
// module), so that a row of dots reads as the solid edge it stands for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "MilledCode.h"
#include "ReadCodeImage.h"
#include "generator/FixtureEntries.h"
#include "generator/OrientationTable.h"

namespace serial_engraver::testing {
namespace {

struct DataRow {
  const char* name;
  std::string start;
  std::string format;
  std::string code_data;  // empty: the text
  std::string cage;
  std::string part;
  std::string expected;
};

const std::vector<DataRow>& DataRows() {
  static const std::vector<DataRow> rows{
      {"PlainSerial", "20260042", "{N}", "", "", "", "20260042"},
      {"FormattedSerialWithLetters", "42", "SN-{YY}{N}{C}", "", "", "", "SN-26424"},
      {"TemplateWithTextAndDate", "7", "{N}", "PN 4711/{YYYY}-{TEXT}", "", "",
       "PN 4711/2026-7"},
      {"UniqueIdentifier", "786950", "{N}", "", "0CVA5", "1234", "[)>\x1e" "06\x1d" "17V0CVA5\x1d" "1P1234\x1d" "S786950\x1e\x04"},
  };
  return rows;
}

struct ScanCase {
  ControllerProfile profile;
  ZDirection z;
  int orientation;
  std::size_t data;
};

std::string CaseName(const ::testing::TestParamInfo<ScanCase>& row) {
  return std::string(NameOf(row.param.profile)) +
         (row.param.z == ZDirection::Plus ? "ZPlus" : "ZMinus") + "Orientation" +
         std::to_string(row.param.orientation) + DataRows()[row.param.data].name;
}

// The dots drawn as seen from +Z, X to the right and Y up, module_pixels to a module.
GreyImage DrawDots(const std::vector<MilledDot>& dots, double module, double diameter,
                   bool from_below) {
  constexpr double kModulePixels = 10.0;
  double min_x = dots.front().x;
  double max_x = min_x;
  double min_y = dots.front().y;
  double max_y = min_y;
  for (const MilledDot& dot : dots) {
    min_x = std::min(min_x, dot.x);
    max_x = std::max(max_x, dot.x);
    min_y = std::min(min_y, dot.y);
    max_y = std::max(max_y, dot.y);
  }
  const double scale = kModulePixels / module;  // pixels per unit
  const double margin = 4.0 * kModulePixels;
  const int width = static_cast<int>((max_x - min_x) * scale + 2 * margin);
  const int height = static_cast<int>((max_y - min_y) * scale + 2 * margin);
  GreyImage image(width, height);
  for (const MilledDot& dot : dots) {
    image.Disc(margin + (dot.x - min_x) * scale, margin + (max_y - dot.y) * scale,
               diameter * scale / 2.0);
  }
  const GreyImage closed = image.Closed(2);  // 20% of a module each way
  return from_below ? closed.Mirrored() : closed;
}

class MilledCodeScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(MilledCodeScan, ReadsBackToExactlyTheData) {
  const ScanCase& scan = GetParam();
  const DataRow& data = DataRows()[scan.data];
  JobSettings settings = CodeJob(data.start, "2", scan.profile, scan.orientation);
  ApplyZDirection(settings, scan.z);
  settings.serial_format = data.format;
  settings.code.data = data.code_data;
  settings.code.cage = data.cage;
  settings.code.part = data.part;
  const PreparedJob job = PreparedWithCode(settings);

  const toolpath::Toolpath path = toolpath::ReadToolpath(CodeProgram(job));
  ASSERT_EQ(path.plates.size(), 2u);
  const std::vector<MilledDot> dots = DotsOf(path.plates.front());
  ASSERT_FALSE(dots.empty());
  const bool from_below = OrientationRow(scan.orientation).mirrored;
  const GreyImage image = DrawDots(dots, job.code->module, job.code->diameter, from_below);
  EXPECT_EQ(ReadCodeImage(image), data.expected);
}

std::vector<ScanCase> ScanCases() {
  std::vector<ScanCase> cases;
  for (const ControllerProfile profile :
       {ControllerProfile::Standard, ControllerProfile::LinuxCnc, ControllerProfile::Grbl}) {
    for (const int orientation : {2, 5, 8, 1, 6}) {
      for (std::size_t data = 0; data < DataRows().size(); ++data) {
        cases.push_back({profile, DefaultZDirectionFor(profile), orientation, data});
      }
    }
  }
  // The standard profile with -Z into the work mills its dots by the drilling cycle.
  for (std::size_t data = 0; data < DataRows().size(); ++data) {
    cases.push_back({ControllerProfile::Standard, ZDirection::Minus, 3, data});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Rows, MilledCodeScan, ::testing::ValuesIn(ScanCases()), CaseName);

// A fixture of slots: every part's code is milled at its own slot, and carries its
// own part's data.
struct FixtureScanCase {
  const char* name;
  ControllerProfile profile;
  int orientation;
  std::string format;
  FixtureEntries fixture;
  std::string count;
  friend void PrintTo(const FixtureScanCase& row, std::ostream* out) { *out << row.name; }
};

FixtureEntries Grid(int columns, int rows, std::string dx, std::string dy, SlotOrder order,
                    std::vector<int> skips = {}) {
  FixtureEntries grid;
  grid.kind = FixtureKind::Grid;
  grid.columns = columns;
  grid.rows = rows;
  grid.pitch_x = std::move(dx);
  grid.pitch_y = std::move(dy);
  grid.order = order;
  grid.skips = std::move(skips);
  return grid;
}

FixtureEntries List(std::string csv) {
  FixtureEntries list;
  list.kind = FixtureKind::List;
  list.slot_list = std::move(csv);
  return list;
}

// The dots of the same text's code on a job of one part at X0 Y0.
std::vector<MilledDot> DotsAtTheWorkZero(JobSettings settings, std::uint64_t number) {
  settings.fixture = FixtureEntries{};
  settings.starting_number = std::to_string(number);
  settings.plate_count = "1";
  const PreparedJob single = PreparedWithCode(settings);
  return DotsOf(toolpath::ReadToolpath(CodeProgram(single)).plates.front());
}

class FixtureCodeScan : public ::testing::TestWithParam<FixtureScanCase> {};

TEST_P(FixtureCodeScan, EveryPartsCodeScansToItsOwnDataAtItsSlot) {
  const FixtureScanCase& row = GetParam();
  JobSettings settings = CodeJob("41", row.count, row.profile, row.orientation);
  settings.serial_format = row.format;
  settings.fixture = row.fixture;
  const PreparedJob job = PreparedWithCode(settings);
  const toolpath::Toolpath path = toolpath::ReadToolpath(CodeProgram(job));
  ASSERT_EQ(static_cast<int>(path.plates.size()), job.fixture.LoadsFor(job.plate_count));

  const bool from_below = OrientationRow(row.orientation).mirrored;
  for (int part = 1; part <= job.plate_count; ++part) {
    const PartPlace place = job.fixture.PlaceOf(part);
    const Slot& slot = job.fixture.places[static_cast<std::size_t>(place.index)];
    std::map<int, std::vector<MilledDot>> by_slot =
        DotsBySlot(path.plates[static_cast<std::size_t>(place.load - 1)], job.fixture);
    const std::vector<MilledDot>& dots = by_slot[place.index];
    ASSERT_FALSE(dots.empty()) << "no dots in slot " << slot.number << " for part " << part;
    const std::string text = job.serials.Text(job.PlateNumber(part));
    const GreyImage image = DrawDots(dots, job.code->module, job.code->diameter, from_below);
    EXPECT_EQ(ReadCodeImage(image), text) << "part " << part << " in slot " << slot.number;

    // Where a part alone at X0 Y0 has them, moved to the slot's centre (each
    // printed position rounds once: a hair apart at most).
    const std::vector<MilledDot> alone = DotsAtTheWorkZero(settings, job.PlateNumber(part));
    ASSERT_EQ(dots.size(), alone.size()) << "part " << part;
    for (std::size_t i = 0; i < dots.size(); ++i) {
      EXPECT_NEAR(dots[i].x, alone[i].x + slot.x, 1.5e-4) << "part " << part << " dot " << i;
      EXPECT_NEAR(dots[i].y, alone[i].y + slot.y, 1.5e-4) << "part " << part << " dot " << i;
      EXPECT_EQ(dots[i].bottom, alone[i].bottom);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FixtureCodeScan,
    ::testing::Values(
        FixtureScanCase{"StandardGrid2x2TwoLoads", ControllerProfile::Standard, 2, "{N}",
                        Grid(2, 2, "2.5", "2", SlotOrder::Rows), "5"},
        FixtureScanCase{"LinuxCncGrid2x2TwoLoads", ControllerProfile::LinuxCnc, 2, "{N}",
                        Grid(2, 2, "2.5", "2", SlotOrder::Rows), "5"},
        FixtureScanCase{"GrblGrid2x2TwoLoads", ControllerProfile::Grbl, 2, "{N}",
                        Grid(2, 2, "2.5", "2", SlotOrder::Rows), "5"},
        FixtureScanCase{"LinuxCncGridSnakeBackwardsWithASkip", ControllerProfile::LinuxCnc, 5,
                        "SN-{YY}{N}{C}", Grid(2, 2, "-2.5", "2.5", SlotOrder::Snake, {2}), "4"},
        FixtureScanCase{"StandardSlotList", ControllerProfile::Standard, 8, "SN-{YY}{N}{C}",
                        List("X,Y\n0,0\n3,-1.25\n-2.5,2.5\n"), "3"},
        FixtureScanCase{"GrblSlotListMirrored", ControllerProfile::Grbl, 6, "{N}",
                        List("X,Y\n1.5,1.5\n4.5,1.5\n1.5,4.25\n"), "4"}),
    [](const ::testing::TestParamInfo<FixtureScanCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace serial_engraver::testing
