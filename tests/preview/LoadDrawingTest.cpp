// The picture of a fixture's first load as its list of primitives: every slot's
// outline at its place, crossed when skipped, named above its corner; every part's
// cut and dots; the X0 Y0 mark except for work offsets; and the caption's values,
// worded in English for the saved picture.
#include "preview/LoadDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "preview/SvgWords.h"

namespace serial_engraver::preview {
namespace {

// Builds one job per fixture kind, all starting at 123 with eight plates on the LinuxCnc profile.
// Only the kind's own fixture fields are set. In the grid, slot 3 is skipped, so five of its six
// slots take plates and the eight plates need two loads, which is the "load 1 of 2" in the caption
// test. A negative pitch_y puts the second row below the first.
JobSettings Job(FixtureKind kind) {
  JobSettings entries;
  entries.starting_number = "123";
  entries.plate_count = "8";
  entries.controller = ControllerProfile::LinuxCnc;
  entries.fixture.kind = kind;
  switch (kind) {
    case FixtureKind::Grid:
      entries.fixture.columns = 3;
      entries.fixture.rows = 2;
      entries.fixture.pitch_x = ".75";
      entries.fixture.pitch_y = "-1.5";
      entries.fixture.order = SlotOrder::Snake;
      entries.fixture.skips = {3};
      break;
    case FixtureKind::List:
      // The slot list is CSV text with an X,Y header row and three slots below it.
      entries.fixture.slot_list = "X,Y\n0,0\n1,.5\n-2,1\n";
      break;
    case FixtureKind::Offsets:
      // The order of these words is the order the WorkOffsets test expects the places in.
      entries.fixture.offsets = {"G54", "G55", "G59.1"};
      break;
    case FixtureKind::Single:
      break;
  }
  return entries;
}

// The name is used both by PrintTo and by the suite's test-name generator.
struct DrawingCase {
  const char* name;
  JobSettings entries;
};

// Without this overload, GoogleTest would print the whole struct's bytes in failure messages; here
// a case shows only its name.
void PrintTo(const DrawingCase& row, std::ostream* out) { *out << row.name; }

// Turns on the code with serial format "SN-{N}" and 6 digits, so start 123 becomes the data
// "SN-000123" in LoadCaptionValues.
JobSettings WithCode(JobSettings entries) {
  entries.code.enabled = true;
  entries.serial_format = "SN-{N}";
  entries.digits = 6;
  return entries;
}

class LoadDrawing : public ::testing::TestWithParam<DrawingCase> {};

// Keeps drawing order and holds pointers into picture.primitives, so the result is valid only
// while that picture lives unchanged.
template <class T>
std::vector<const Primitive*> Of(const PlatePicture& picture, Part part) {
  std::vector<const Primitive*> found;
  for (const Primitive& primitive : picture.primitives) {
    if (primitive.part == part && std::holds_alternative<T>(primitive.shape)) {
      found.push_back(&primitive);
    }
  }
  return found;
}

TEST_P(LoadDrawing, OutlinesNamesAndCutsEverySlotAtItsPlace) {
  const LoadPreviewOutcome outcome = PreviewFirstLoad(GetParam().entries);
  ASSERT_TRUE(outcome.picture) << outcome.reason;
  const LoadPicture& load = *outcome.picture;
  const PlateLayout layout = LayOutLoad(load, 800, 600, true);
  const PlatePicture picture = DrawLoad(load, layout);

  // The Slots part holds every slot's outline and then, for a skipped slot, its two diagonals, in
  // place order; line walks this list as a cursor.
  const auto outlines = Of<Polyline>(picture, Part::Slots);
  const auto names = Of<Label>(picture, Part::SlotNumbers);
  // There is exactly one name label per place, in the same order, so names[i] belongs to
  // places[i].
  ASSERT_EQ(names.size(), load.places.size());
  // line counts the Slots polylines used so far; cuts counts the Cut primitives the loop expects.
  std::size_t line = 0;
  std::size_t cuts = 0;
  for (std::size_t i = 0; i < load.places.size(); ++i) {
    const SlotPicture& slot = load.places[i];
    // The outline: its four corners round the slot's box, in the slot's ink.
    ASSERT_LT(line, outlines.size());
    // Skipped slots must be drawn in their own ink, not the ordinary slot ink.
    const Primitive& outline = *outlines[line++];
    EXPECT_EQ(outline.ink, slot.skipped ? Ink::SkippedSlot : Ink::Slot);
    const auto& points = std::get<Polyline>(outline.shape).points;
    // A closed rectangle repeats its first corner, so five points; points[0] and points[2] are
    // opposite corners.
    ASSERT_EQ(points.size(), 5U) << "slot " << slot.number;
    const PixelPoint low_left = layout.ToPixels({slot.outline.min_x, slot.outline.min_y});
    const PixelPoint high_right = layout.ToPixels({slot.outline.max_x, slot.outline.max_y});
    EXPECT_NEAR(points[0].x, low_left.x, 1e-9);
    EXPECT_NEAR(points[0].y, low_left.y, 1e-9);
    EXPECT_NEAR(points[2].x, high_right.x, 1e-9);
    EXPECT_NEAR(points[2].y, high_right.y, 1e-9);
    const PixelPoint centre = layout.ToPixels(slot.centre);
    // The midpoint of the opposite corners must land on the slot's centre in pixels, so the
    // outline is centred on the slot and not merely the right size.
    EXPECT_NEAR((points[0].x + points[2].x) / 2.0, centre.x, 1e-6) << "slot " << slot.number;
    EXPECT_NEAR((points[0].y + points[2].y) / 2.0, centre.y, 1e-6) << "slot " << slot.number;
    // The two diagonals follow the outline directly in the list and consume two more entries of
    // line.
    if (slot.skipped) {  // two diagonals through the centre
      for (int diagonal = 0; diagonal < 2; ++diagonal) {
        ASSERT_LT(line, outlines.size());
        const auto& ends = std::get<Polyline>(outlines[line++]->shape).points;
        ASSERT_EQ(ends.size(), 2U);
        EXPECT_NEAR((ends[0].x + ends[1].x) / 2.0, centre.x, 1e-6);
        EXPECT_NEAR((ends[0].y + ends[1].y) / 2.0, centre.y, 1e-6);
      }
    }
    // Its name above its top left corner, its offset with it.
    const Label& name = std::get<Label>(names[i]->shape);
    EXPECT_EQ(std::get<SlotName>(name.words), (SlotName{slot.number, slot.offset}));
    // In this check, "above" means a smaller pixel y than the outline's (max_x, max_y) corner;
    // layout.top keeps the label on the canvas.
    EXPECT_LT(name.at.y, high_right.y);
    EXPECT_GE(name.at.x, low_left.x);
    EXPECT_GE(name.at.y, layout.top);  // on the canvas
    // Its cut and dots inside its outline.
    for (const Point2& dot : slot.drawing.dots) {
      EXPECT_GE(dot.x, slot.outline.min_x);
      EXPECT_LE(dot.x, slot.outline.max_x);
      EXPECT_GE(dot.y, slot.outline.min_y);
      EXPECT_LE(dot.y, slot.outline.max_y);
    }
    // A skipped slot has no strokes, so its engraved box can be empty and is then not checked; the
    // 1e-9 slack allows for rounding at the edges.
    if (!slot.drawing.engraved.Empty()) {
      EXPECT_GE(slot.drawing.engraved.min_x, slot.outline.min_x - 1e-9);
      EXPECT_LE(slot.drawing.engraved.max_x, slot.outline.max_x + 1e-9);
      EXPECT_GE(slot.drawing.engraved.min_y, slot.outline.min_y - 1e-9);
      EXPECT_LE(slot.drawing.engraved.max_y, slot.outline.max_y + 1e-9);
    }
    // Each stroke and each dot must become one Cut primitive in the Engraved part; the check comes
    // after the loop.
    cuts += slot.drawing.strokes.size() + slot.drawing.dots.size();
  }
  // Every Slots polyline must have been accounted for, which rules out stray outlines or extra
  // diagonals.
  EXPECT_EQ(line, outlines.size());
  EXPECT_EQ(Of<Cut>(picture, Part::Engraved).size(), cuts);
  // Each work offset has its own zero: no X0 Y0 mark for them.
  const bool offsets = GetParam().entries.fixture.kind == FixtureKind::Offsets;
  // The zero mark is a Circle that is present exactly when the fixture is not work offsets.
  EXPECT_EQ(Of<Circle>(picture, Part::ZeroMark).empty(), offsets);
  const auto caption = Of<Label>(picture, Part::Caption);
  ASSERT_EQ(caption.size(), 1U);
  // The caption label carries the LoadCaption values themselves; turning them into words is
  // SvgLoadCaption's job, tested below.
  EXPECT_EQ(std::get<LoadCaption>(std::get<Label>(caption.front()->shape).words), load.caption);
}

// Each test is named from DrawingCase::name, so the names must be unique and usable as
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LoadDrawing,
    ::testing::Values(DrawingCase{"GridSnakeWithASkip", Job(FixtureKind::Grid)},
                      DrawingCase{"GridWithACode", WithCode(Job(FixtureKind::Grid))},
                      DrawingCase{"SlotList", Job(FixtureKind::List)},
                      DrawingCase{"SlotListWithACode", WithCode(Job(FixtureKind::List))},
                      DrawingCase{"WorkOffsetsInARow", Job(FixtureKind::Offsets)}),
    [](const auto& row) { return std::string(row.param.name); });

// The three offsets are laid along X at y 0, in the order entered, each outline lying strictly to
// the right of the one before.
TEST(LoadDrawing, WorkOffsetsStandInARowEachNamedByItsWord) {
  const LoadPreviewOutcome outcome = PreviewFirstLoad(Job(FixtureKind::Offsets));
  ASSERT_TRUE(outcome.picture) << outcome.reason;
  const std::vector<SlotPicture>& places = outcome.picture->places;
  ASSERT_EQ(places.size(), 3U);
  const std::vector<std::string> words{"G54", "G55", "G59.1"};
  for (std::size_t i = 0; i < places.size(); ++i) {
    EXPECT_EQ(places[i].offset, words[i]);
    EXPECT_EQ(places[i].centre.y, 0.0);
    if (i > 0) {  // apart: the outlines do not touch
      EXPECT_GT(places[i].outline.min_x, places[i - 1].outline.max_x);
    }
  }
}

TEST(LoadCaptionValues, NameTheFirstPartsCode) {
  const LoadPreviewOutcome outcome = PreviewFirstLoad(WithCode(Job(FixtureKind::Grid)));
  ASSERT_TRUE(outcome.picture) << outcome.reason;
  const LoadCaption& caption = outcome.picture->caption;
  // The caption text reads "load 1 of 2" because five usable slots carry the eight plates in two
  // loads.
  EXPECT_EQ(caption.code_size, "14x14");
  EXPECT_EQ(caption.code_module, ".020");
  EXPECT_EQ(caption.code_data, "SN-000123");
  EXPECT_EQ(SvgLoadCaption(caption),
            "grid 3x2, snake, 1 skipped; load 1 of 2; Data Matrix 14x14, module .020, data "
            "SN-000123");
}

// A caption's values paired with the English words it must give.
struct CaptionRow {
  const char* name;
  LoadCaption caption;
  const char* words;
};

void PrintTo(const CaptionRow& row, std::ostream* out) { *out << row.name; }

class LoadCaptionWords : public ::testing::TestWithParam<CaptionRow> {};

TEST_P(LoadCaptionWords, ReadInEnglish) {
  // The generic SvgLabel overload for LoadCaption must word it exactly as SvgLoadCaption does.
  EXPECT_EQ(SvgLoadCaption(GetParam().caption), GetParam().words);
  EXPECT_EQ(SvgLabel(GetParam().caption), GetParam().words);
}

// From this table, a LoadCaption's values run: kind, order, columns, rows, slots, skipped, slots
// less skipped, loads, then the optional code size, module and data. A skipped count of zero drops
// the skipped clause. Columns and rows appear only for a grid, a single work offset is singular,
// and the code data passes into the words unchanged.
INSTANTIATE_TEST_SUITE_P(
    Rows, LoadCaptionWords,
    ::testing::Values(
        CaptionRow{"GridByRowsWithASkip",
                   {FixtureKind::Grid, SlotOrder::Rows, 3, 2, 6, 1, 5, 3},
                   "grid 3x2, rows, 1 skipped; load 1 of 3"},
        CaptionRow{"GridByColumns",
                   {FixtureKind::Grid, SlotOrder::Columns, 4, 5, 20, 0, 20, 1},
                   "grid 4x5, columns; load 1 of 1"},
        CaptionRow{"SlotListWithTwoSkipped",
                   {FixtureKind::List, SlotOrder::Rows, 1, 1, 7, 2, 5, 4},
                   "slot list of 7, 2 skipped; load 1 of 4"},
        CaptionRow{"WorkOffsets",
                   {FixtureKind::Offsets, SlotOrder::Rows, 1, 1, 3, 0, 3, 2},
                   "3 work offsets; load 1 of 2"},
        CaptionRow{"OneWorkOffset",
                   {FixtureKind::Offsets, SlotOrder::Rows, 1, 1, 1, 0, 1, 5},
                   "1 work offset; load 1 of 5"},
        CaptionRow{"SnakeWithAUniqueIdentifier",
                   {FixtureKind::Grid, SlotOrder::Snake, 2, 2, 4, 0, 4, 1, "18x18", "0.50",
                    "[)><RS>06<GS>17V0CVA5<GS>1P1234<GS>S786950<RS><EOT>"},
                   "grid 2x2, snake; load 1 of 1; Data Matrix 18x18, module 0.50, data "
                   "[)><RS>06<GS>17V0CVA5<GS>1P1234<GS>S786950<RS><EOT>"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SlotNames, AreTheNumberAndTheOffsetsWord) {
  // With an empty offset word, the name is the number alone; otherwise it is "number: word".
  EXPECT_EQ(SvgSlotName({3, ""}), "3");
  EXPECT_EQ(SvgSlotName({2, "G59.1"}), "2: G59.1");
  EXPECT_EQ(SvgLabel(SlotName{12, ""}), "12");
}

}  // namespace
}  // namespace serial_engraver::preview
