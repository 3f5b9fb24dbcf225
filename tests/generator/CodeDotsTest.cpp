// The dots of a Data Matrix: their depth for each tool, the modules a tool
// cannot mark (refused with the ones that work), and where the code and the
// text lie: side by side in the reading frame, centred together on X0 Y0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "generator/CodeLayout.h"
#include "generator/JobOptions.h"
#include "generator/PrepareCode.h"
#include "generator/PrepareJob.h"

namespace serial_engraver {
namespace {

struct ToolRow {
  const char* name;
  Units units = Units::Inch;
  std::string module;
  CodeTool tool = CodeTool::V90;
  std::string flat;
  double depth = 0.0;     // accepted: the dots' depth
  std::string smallest;   // refused: the smallest module that works
  std::string largest;    // refused: the largest, empty for none
};

JobSettings WithCode(Units units) {
  JobSettings settings;
  settings.starting_number = "1234";
  settings.plate_count = "2";
  ApplyUnits(settings, units);
  settings.code.enabled = true;
  return settings;
}

class ModuleAndTool : public ::testing::TestWithParam<ToolRow> {};

TEST_P(ModuleAndTool, GivesTheDepthOrTheModulesThatWork) {
  const ToolRow& row = GetParam();
  JobSettings settings = WithCode(row.units);
  settings.code.module = row.module;
  settings.code.tool = row.tool;
  settings.code.flat_diameter = row.flat;
  PreparedJob job = std::get<PreparedJob>(PrepareJob(settings));
  const std::optional<CodeProblem> problem = PrepareCode(settings, job);
  if (row.smallest.empty()) {
    ASSERT_FALSE(problem.has_value()) << problem->smallest;
    ASSERT_TRUE(job.code.has_value());
    EXPECT_NEAR(job.code->depth, row.depth, 1e-12);
    const double share = job.code->diameter / job.code->module;
    EXPECT_GE(share, 0.6);
    EXPECT_LE(share, 1.05);
    return;
  }
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->kind, CodeProblemKind::ModuleOutOfReach);
  EXPECT_EQ(problem->smallest, row.smallest);
  EXPECT_EQ(problem->largest, row.largest);
  EXPECT_FALSE(job.code.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ModuleAndTool,
    ::testing::Values(
        // 2 * depth * tan(45) = 80% of .020: .008 deep.
        ToolRow{"V90TheDefaultModule", Units::Inch, "", CodeTool::V90, "", 0.008, "", ""},
        // .008 / tan(30) = .01386, printed to four decimals.
        ToolRow{"V60GoesDeeperForTheSameDot", Units::Inch, ".020", CodeTool::V60, "", 0.0139, "", ""},
        ToolRow{"V90InMillimetres", Units::Millimetre, "0.5", CodeTool::V90, "", 0.2, "", ""},
        // A flat end mill's dot is its own diameter, cut to the text's depth.
        ToolRow{"FlatMillOfThreeQuartersOfTheModule", Units::Inch, ".020", CodeTool::Flat, ".015", 0.002, "", ""},
        ToolRow{"FlatMillOfTheModuleItself", Units::Inch, ".020", CodeTool::Flat, ".020", 0.002, "", ""},
        // .030 across a .020 module is 150%: from .0286 (105%) to .05 (60%) works.
        ToolRow{"FlatMillTooLargeForTheModule", Units::Inch, ".020", CodeTool::Flat, ".03", 0, "0.0286", "0.05"},
        ToolRow{"FlatMillTooSmallForTheModule", Units::Inch, ".020", CodeTool::Flat, ".01", 0, "0.0096", "0.0166"},
        ToolRow{"FlatMillInMillimetres", Units::Millimetre, "0.3", CodeTool::Flat, "0.5", 0, "0.477", "0.833"},
        // A dot of a ten-thousandth's module rounds to no depth at all.
        ToolRow{"V90ModuleBelowTheFilesResolution", Units::Inch, ".0001", CodeTool::V90, "", 0, "0.0002", ""}),
    [](const ::testing::TestParamInfo<ToolRow>& row) { return std::string(row.param.name); });

struct Box {
  double left = 1e9;
  double right = -1e9;
  double bottom = 1e9;
  double top = -1e9;
  void Add(double x, double y, double margin) {
    left = std::min(left, x - margin);
    right = std::max(right, x + margin);
    bottom = std::min(bottom, y - margin);
    top = std::max(top, y + margin);
  }
};

struct PlaceRow {
  int orientation = 2;
  CodePlace place = CodePlace::Right;
};

class CodePlacement : public ::testing::TestWithParam<PlaceRow> {};

TEST_P(CodePlacement, PutsCodeAndTextSideBySideCentredTogether) {
  const PlaceRow& row = GetParam();
  JobSettings settings = WithCode(Units::Inch);
  ApplyOrientation(settings, row.orientation);
  settings.code.place = row.place;
  PreparedJob job = std::get<PreparedJob>(PrepareJob(settings));
  ASSERT_FALSE(PrepareCode(settings, job).has_value());
  const auto symbol = std::get<datamatrix::CodeMatrix>(PlateSymbol(job, "1234"));
  const CodeLayout layout = LayOutCode(job, 4, symbol);

  const Orientation& frame = job.orientation;
  // The text's extent: 4 characters 2 Q wide, 4 Q apart, 4 Q high.
  const double along = 3 * job.full.value + job.half.value;
  const double up = job.full.value;
  const double half_x = (frame.along.axis == MachineAxis::X ? along : up) / 2.0;
  const double half_y = (frame.along.axis == MachineAxis::X ? up : along) / 2.0;
  Box whole;
  whole.Add(layout.text_centre.x - half_x, layout.text_centre.y - half_y, 0.0);
  whole.Add(layout.text_centre.x + half_x, layout.text_centre.y + half_y, 0.0);
  Box code;
  for (const PlanePosition& dot : layout.dots) {
    // Half a module to the symbol's edge, one more for the quiet zone.
    code.Add(dot.x, dot.y, 1.5 * job.code->module);
  }
  whole.Add(code.left, code.bottom, 0.0);
  whole.Add(code.right, code.top, 0.0);
  EXPECT_NEAR((whole.left + whole.right) / 2.0, 0.0, 1e-9);
  EXPECT_NEAR((whole.bottom + whole.top) / 2.0, 0.0, 1e-9);
  EXPECT_NEAR(code.right - code.left, (symbol.rows + 2) * job.code->module, 1e-9);

  // From the text to the code: along the reading direction (right), against it
  // (left), along the text's up (above) or against it (below).
  const AxisDirection toward =
      row.place == CodePlace::Right || row.place == CodePlace::Left ? frame.along : frame.up;
  const int sign = row.place == CodePlace::Right || row.place == CodePlace::Above ? 1 : -1;
  const double code_centre = toward.axis == MachineAxis::X ? (code.left + code.right) / 2.0
                                                           : (code.bottom + code.top) / 2.0;
  const double text_centre =
      toward.axis == MachineAxis::X ? layout.text_centre.x : layout.text_centre.y;
  EXPECT_GT((code_centre - text_centre) * toward.sign * sign, 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CodePlacement,
    ::testing::Values(PlaceRow{2, CodePlace::Right}, PlaceRow{2, CodePlace::Left},
                      PlaceRow{2, CodePlace::Above}, PlaceRow{2, CodePlace::Below},
                      PlaceRow{5, CodePlace::Right}, PlaceRow{6, CodePlace::Above},
                      PlaceRow{1, CodePlace::Below}, PlaceRow{8, CodePlace::Left}));

}  // namespace
}  // namespace serial_engraver
