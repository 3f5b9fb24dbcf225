// The layout shared by the window and the SVG writer, and the SVG text itself:
// Y up, arcs turning the way the machine turns them, one path per stroke, numbers
// that do not depend on the process locale, and its words in English.
#include <gtest/gtest.h>

#include <algorithm>
#include <locale>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "generator/JobOptions.h"
#include "preview/PlateLayout.h"
#include "preview/PlatePreview.h"
#include "preview/SvgDrawing.h"
#include "preview/SvgWords.h"

namespace serial_engraver::preview {
namespace {

PlatePreview Preview(int orientation, bool swapped = false) {
  JobSettings entries;
  entries.starting_number = "1234";
  entries.plate_count = "10";
  ApplyOrientation(entries, orientation);
  ApplyArcCodes(entries, swapped);
  PreviewOutcome outcome = PreviewPlate(entries, 1);
  EXPECT_TRUE(outcome.preview.has_value()) << outcome.reason;
  return outcome.preview.value_or(PlatePreview{});
}

std::vector<std::string> Tokens(const std::string& data) {
  std::istringstream in(data);
  std::vector<std::string> tokens;
  for (std::string token; in >> token;) {
    tokens.push_back(token);
  }
  return tokens;
}

std::vector<std::string> CutPaths(const std::string& svg) {
  const std::regex cut(R"re(<path class="cut" d="([^"]*)"/>)re");
  std::vector<std::string> paths;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), cut); it != std::sregex_iterator();
       ++it) {
    paths.push_back((*it)[1].str());
  }
  return paths;
}

TEST(SvgDrawing, HoldsOnePathPerEngravedStrokeInMachineInches) {
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE("orientation " + std::to_string(orientation));
    const PlatePreview preview = Preview(orientation);
    const std::string svg = SvgText(preview);
    const std::vector<std::string> paths = CutPaths(svg);
    ASSERT_EQ(paths.size(), preview.drawing.strokes.size());
    ASSERT_EQ(paths.size(), 4U);
    for (std::size_t i = 0; i < paths.size(); ++i) {
      const Stroke& stroke = preview.drawing.strokes[i];
      const std::vector<std::string> tokens = Tokens(paths[i]);
      ASSERT_GE(tokens.size(), 3U);
      EXPECT_EQ(tokens[0], "M");
      EXPECT_NEAR(std::stod(tokens[1]), stroke.segments.front().from.x, 1e-6);
      EXPECT_NEAR(std::stod(tokens[2]), stroke.segments.front().from.y, 1e-6);
      // After the move: "L x y" per line, "A r r 0 large sweep x y" per arc, in order.
      std::size_t at = 3;
      for (const Segment& segment : stroke.segments) {
        ASSERT_LT(at, tokens.size());
        if (IsArc(segment)) {
          ASSERT_EQ(tokens[at], "A");
          EXPECT_NEAR(std::stod(tokens[at + 1]), segment.radius, 1e-6);
          EXPECT_EQ(tokens[at + 4], "0") << "a quarter circle is the small arc";
          // Y is up in the transformed user space: SVG's positive-angle sweep is counter-clockwise.
          EXPECT_EQ(tokens[at + 5], segment.kind == SegmentKind::CounterClockwiseArc ? "1" : "0");
          EXPECT_NEAR(std::stod(tokens[at + 6]), segment.to.x, 1e-6);
          EXPECT_NEAR(std::stod(tokens[at + 7]), segment.to.y, 1e-6);
          at += 8;
        } else {
          ASSERT_EQ(tokens[at], "L");
          EXPECT_NEAR(std::stod(tokens[at + 1]), segment.to.x, 1e-6);
          EXPECT_NEAR(std::stod(tokens[at + 2]), segment.to.y, 1e-6);
          at += 3;
        }
      }
      EXPECT_EQ(at, tokens.size());
    }
  }
}

TEST(SvgDrawing, PutsYUpAndShowsTheAxesTheZeroMarkTheScaleAndTheCaption) {
  const PlatePreview preview = Preview(2);
  const std::string svg = SvgText(preview, 800, 600);
  const PlateLayout layout = LayOutPlate(preview.drawing, 800, 600, true);
  const std::smatch found = [&] {
    std::smatch match;
    std::regex_search(
        svg, match,
        std::regex(R"re(transform="matrix\(([-0-9.]+) 0 0 ([-0-9.]+) ([-0-9.]+) ([-0-9.]+)\)")re"));
    return match;
  }();
  ASSERT_FALSE(found.empty());
  EXPECT_GT(std::stod(found[1].str()), 0.0);
  EXPECT_NEAR(std::stod(found[2].str()), -std::stod(found[1].str()), 1e-9);
  EXPECT_NEAR(std::stod(found[3].str()), layout.origin_x, 0.01);
  EXPECT_NEAR(std::stod(found[4].str()), layout.origin_y, 0.01);
  for (const char* part :
       {R"(<g id="axes")", ">+X</text>", ">+Y</text>", R"(<g id="zero")", ">X0 Y0</text>",
        R"(<g id="scale")", R"(<g id="legend")", ">engraved</text>", ">rapid</text>",
        "stroke-dasharray=", R"(<path class="rapid")"}) {
    EXPECT_NE(svg.find(part), std::string::npos) << part;
  }
  EXPECT_NE(svg.find(">" + layout.scale_bar_length + " in</text>"), std::string::npos);
  EXPECT_NE(svg.find(">Plate 1 of 10: 1234; width 0.124 in (X), height 0.434 in (Y); digit height "
                     "0.124 in; for M98 sub-programs</text>"),
            std::string::npos);
}

// The retract at the start and after every stop: a dashed line up from X0 Y0,
// named; the caption says it too when it is not the rise to the top of Z travel.
TEST(SvgDrawing, ShowsAndNamesTheRetract) {
  struct Row {
    Retract retract;
    bool classic;
    const char* name;
    const char* caption;  // "" when the caption does not say it
  };
  for (const Row& row :
       {Row{Retract::MachineTop, false, "retract: top of Z travel", ""},
        Row{Retract::SafeZ, false, "retract: safe Z only", "; retract to the safe Z only"},
        Row{Retract::MachineTop, true, "no retract: X, Y and Z together (classic)",
            "; classic file: no retract before X0 Y0, plunges at rapid"}}) {
    JobSettings entries;
    entries.starting_number = "1234";
    entries.plate_count = "1";
    entries.retract = row.retract;
    entries.classic = row.classic;
    const PreviewOutcome outcome = PreviewPlate(entries, 1);
    ASSERT_TRUE(outcome.preview) << outcome.reason;
    const std::string svg = SvgText(*outcome.preview, 800, 600);
    const std::size_t group = svg.find(R"(<g id="retract")");
    ASSERT_NE(group, std::string::npos) << row.name;
    const std::string retract = svg.substr(group, svg.find("</g>", group) - group);
    EXPECT_NE(retract.find(std::string(">") + row.name + "</text>"), std::string::npos) << retract;
    // The classic file has no retract to draw: it goes over X and Y and down at once.
    EXPECT_EQ(retract.find("stroke-dasharray=") != std::string::npos, !row.classic) << retract;
    const std::string caption = SvgCaption(CaptionOf(*outcome.preview));
    EXPECT_TRUE(*row.caption == '\0' ? caption.find("retract") == std::string::npos
                                     : caption.ends_with(row.caption))
        << caption;
  }
}

TEST(SvgDrawing, SwappedArcCodesTurnEveryArcTheOtherWay) {
  const std::vector<std::string> as_is = CutPaths(SvgText(Preview(5)));
  const std::vector<std::string> swapped = CutPaths(SvgText(Preview(5, true)));
  ASSERT_EQ(as_is.size(), swapped.size());
  EXPECT_EQ(as_is[0], swapped[0]);  // the 1: lines only
  EXPECT_NE(as_is[1], swapped[1]);
  EXPECT_EQ(as_is[3], swapped[3]);  // the 4: lines only
}

TEST(SvgDrawing, DoesNotDependOnTheProcessLocale) {
  const PlatePreview preview = Preview(3);
  const std::string classic = SvgText(preview);
  std::locale comma;
  try {
    comma = std::locale("de_DE.UTF-8");
  } catch (const std::runtime_error&) {
    // Fails rather than skips without the locale: scripts/setup generates it.
    FAIL() << "the de_DE.UTF-8 locale is not installed";
  }
  const std::locale previous = std::locale::global(comma);
  const std::string under_comma = SvgText(preview);
  std::ostringstream stream;
  stream.imbue(comma);
  WriteSvg(stream, preview);
  std::locale::global(previous);
  EXPECT_EQ(under_comma, classic);
  EXPECT_EQ(stream.str(), classic);
}

TEST(SvgDrawing, AWholeCircleIsWrittenAsTwoHalves) {
  Stroke stroke;
  Segment circle;
  circle.kind = SegmentKind::ClockwiseArc;
  circle.from = {1.0, 0.0};
  circle.to = {1.0, 0.0};
  circle.centre = {0.0, 0.0};
  circle.radius = 1.0;
  stroke.segments.push_back(circle);
  EXPECT_EQ(PathData(stroke), "M 1 0 A 1 1 0 0 0 -1 0 A 1 1 0 0 0 1 0");
}

struct CaptionCase {
  const char* name;
  PlateCaption caption;
  const char* words;
};

void PrintTo(const CaptionCase& c, std::ostream* out) { *out << c.name; }

class SvgCaptionFor : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(SvgCaptionFor, TheseValuesReadInEnglish) {
  EXPECT_EQ(SvgCaption(GetParam().caption), GetParam().words);
  EXPECT_EQ(SvgLabel(GetParam().caption), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SvgCaptionFor,
    ::testing::Values(
        CaptionCase{"StandardProfile",
                    {1, 1, "1234", "0.434", "0.124", "0.124", 0, ControllerProfile::Standard},
                    "Plate 1 of 1: 1234; width 0.434 in (X), height 0.124 in (Y); digit height "
                    "0.124 in; for M98 sub-programs"},
        CaptionCase{"LinuxCnc",
                    {2, 3, "8", "0.124", "0.124", "0.124", 0, ControllerProfile::LinuxCnc,
                     ZDirection::Minus},
                    "Plate 2 of 3: 8; width 0.124 in (X), height 0.124 in (Y); digit height "
                    "0.124 in; for LinuxCNC"},
        CaptionCase{"GrblWithDigitsFixed",
                    {3, 5, "001000", "1.364", "0.248", "0.248", 6, ControllerProfile::Grbl,
                     ZDirection::Minus},
                    "Plate 3 of 5: 001000; width 1.364 in (X), height 0.248 in (Y); digit height "
                    "0.248 in; 6 digits fixed; for GRBL"},
        CaptionCase{"LinuxCncWithPlusZIntoTheWork",
                    {1, 1, "7", "0.124", "0.124", "0.124", 0, ControllerProfile::LinuxCnc,
                     ZDirection::Plus},
                    "Plate 1 of 1: 7; width 0.124 in (X), height 0.124 in (Y); digit height "
                    "0.124 in; for LinuxCNC; into the work: +Z, unusual for LinuxCNC"},
        CaptionCase{"StandardWithMinusZIsNoteworthyToNobody",
                    {1, 1, "7", "0.124", "0.124", "0.124", 0, ControllerProfile::Standard,
                     ZDirection::Minus},
                    "Plate 1 of 1: 7; width 0.124 in (X), height 0.124 in (Y); digit height "
                    "0.124 in; for M98 sub-programs"},
        CaptionCase{"MillimetresAreTheUnitOfEveryLengthAndSaidOnce",
                    {1, 1, "7", "3", "3", "3", 0, ControllerProfile::Grbl, ZDirection::Minus,
                     Units::Millimetre},
                    "Plate 1 of 1: 7; width 3 mm (X), height 3 mm (Y); digit height 3 mm; for "
                    "GRBL; in millimetres (G21)"},
        CaptionCase{"SpindleWithItsDwell",
                    {1, 1, "7", "0.124", "0.124", "0.124", 0, ControllerProfile::LinuxCnc,
                     ZDirection::Minus, Units::Inch, "12000", "1.5"},
                    "Plate 1 of 1: 7; width 0.124 in (X), height 0.124 in (Y); digit height "
                    "0.124 in; for LinuxCNC; spindle 12000 RPM, dwell 1.5 s"},
        CaptionCase{"LoadPositionInTheJobsUnit",
                    {1, 1, "7", "3", "3", "3", 0, ControllerProfile::Standard, ZDirection::Plus,
                     Units::Millimetre, "", "", "-100", "60.5", "25"},
                    "Plate 1 of 1: 7; width 3 mm (X), height 3 mm (Y); digit height 3 mm; for M98 "
                    "sub-programs; in millimetres (G21); load position X-100 Y60.5 Z25 mm"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SvgLabel, TheScaleBarSaysItsUnit) {
  EXPECT_EQ(SvgLabel(ScaleLength{"0.1", Units::Inch}), "0.1 in");
  EXPECT_EQ(SvgLabel(ScaleLength{"2", Units::Millimetre}), "2 mm");
}

TEST(PlateLayout, FitsTheDrawingAndTheOriginInsideTheDrawingAreaWithYUp) {
  for (const auto& [width, height] :
       {std::pair{800.0, 600.0}, std::pair{300.0, 900.0}, std::pair{1920.0, 300.0}}) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
      const PlatePreview preview = Preview(orientation);
      const PlateLayout layout = LayOutPlate(preview.drawing, width, height, false);
      const Box& box = preview.drawing.engraved;
      for (const Point2 corner :
           {Point2{box.min_x, box.min_y}, Point2{box.max_x, box.max_y}, Point2{0, 0}}) {
        const PixelPoint p = layout.ToPixels(corner);
        EXPECT_GE(p.x, layout.left);
        EXPECT_LE(p.x, layout.right);
        EXPECT_GE(p.y, layout.top);
        EXPECT_LE(p.y, layout.bottom);
      }
      EXPECT_LT(layout.ToPixels({0, 1}).y, layout.ToPixels({0, 0}).y) << "+Y is up";
      EXPECT_GT(layout.ToPixels({1, 0}).x, layout.ToPixels({0, 0}).x) << "+X is to the right";
      // The longest 1, 2 or 5 times a power of ten inches within its room: more than
      // 1 / 2.5 of that room.
      const double room = std::min(200.0, 0.3 * (layout.right - layout.left));
      EXPECT_LE(layout.scale_bar_inches * layout.scale, room + 1e-9);
      EXPECT_GT(layout.scale_bar_inches * layout.scale, room / 2.5);
      EXPECT_DOUBLE_EQ(std::stod(layout.scale_bar_length), layout.scale_bar_inches);
      EXPECT_LE(layout.bottom, height);
    }
  }
}

TEST(PlateLayout, ACaptionBandKeepsTheDrawingWhereTheWindowHasIt) {
  const PlatePreview preview = Preview(2);
  const PlateLayout window = LayOutPlate(preview.drawing, 700, 500, false);
  const PlateLayout picture = LayOutPlate(preview.drawing, 700, 500 + kCaptionBandPixels, true);
  EXPECT_DOUBLE_EQ(picture.scale, window.scale);
  EXPECT_DOUBLE_EQ(picture.origin_x, window.origin_x);
  EXPECT_DOUBLE_EQ(picture.origin_y, window.origin_y);
  EXPECT_GT(picture.caption_y, picture.scale_bar_y);
  EXPECT_LE(picture.caption_y, picture.height);
}

}  // namespace
}  // namespace serial_engraver::preview
