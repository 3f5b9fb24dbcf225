// The first load of a job with a fixture: every slot outlined and numbered, each
// text cut at its slot's centre, the skipped slots marked, and the caption's layout.
#include "preview/LoadPreview.h"

#include <gtest/gtest.h>

#include <cmath>

namespace serial_engraver::preview {
namespace {

JobSettings GridJob(const char* count) {
  JobSettings entries;
  entries.starting_number = "123";
  entries.plate_count = count;
  entries.controller = ControllerProfile::LinuxCnc;
  entries.fixture.kind = FixtureKind::Grid;
  entries.fixture.columns = 3;
  entries.fixture.rows = 2;
  entries.fixture.pitch_x = ".5";
  entries.fixture.pitch_y = "-1.5";
  entries.fixture.order = SlotOrder::Snake;
  entries.fixture.skips = {3};
  return entries;
}

// The middle of a box.
Point2 Middle(const Box& box) { return {(box.min_x + box.max_x) / 2, (box.min_y + box.max_y) / 2}; }

TEST(FirstLoad, ShowsEverySlotItsTextAtItsCentreAndTheSkips) {
  const LoadPreviewOutcome outcome = PreviewFirstLoad(GridJob("8"));
  ASSERT_TRUE(outcome.picture) << outcome.reason;
  const LoadPicture& picture = *outcome.picture;
  ASSERT_EQ(picture.places.size(), 6U);
  // Snake order: 1 2 3 along X, then 4 5 6 back; slot 3 skipped.
  const std::vector<Point2> centres{{0, 0}, {.5, 0}, {1, 0}, {1, -1.5}, {.5, -1.5}, {0, -1.5}};
  const std::vector<std::string> texts{"123", "124", "", "125", "126", "127"};
  for (std::size_t i = 0; i < picture.places.size(); ++i) {
    const SlotPicture& slot = picture.places[i];
    EXPECT_EQ(slot.number, static_cast<int>(i) + 1);
    EXPECT_NEAR(slot.centre.x, centres[i].x, 1e-9);
    EXPECT_NEAR(slot.centre.y, centres[i].y, 1e-9);
    EXPECT_NEAR(Middle(slot.outline).x, centres[i].x, 1e-9);
    EXPECT_EQ(slot.skipped, i == 2);
    EXPECT_EQ(slot.text, texts[i]);
    EXPECT_EQ(slot.drawing.strokes.empty(), i == 2);
    if (!slot.drawing.strokes.empty()) {
      // The cut lies inside the slot's outline, centred along the reading direction (Y).
      EXPECT_GE(slot.drawing.engraved.min_x, slot.outline.min_x);
      EXPECT_LE(slot.drawing.engraved.max_x, slot.outline.max_x);
      EXPECT_GE(slot.drawing.engraved.min_y, slot.outline.min_y);
      EXPECT_LE(slot.drawing.engraved.max_y, slot.outline.max_y);
      EXPECT_NEAR(Middle(slot.drawing.engraved).y, centres[i].y, 0.05);
    }
  }
  EXPECT_EQ(picture.caption, (LoadCaption{FixtureKind::Grid, SlotOrder::Snake, 3, 2, 6, 1, 5, 2}));
}

TEST(FirstLoad, RefusesWhatStartRefuses) {
  JobSettings entries = GridJob("8");
  entries.fixture.pitch_x = ".05";
  const LoadPreviewOutcome outcome = PreviewFirstLoad(entries);
  EXPECT_FALSE(outcome.picture);
  EXPECT_EQ(outcome.reason.kind, NoDrawing::FixtureRefused);
  ASSERT_TRUE(outcome.reason.fixture);
  EXPECT_EQ(outcome.reason.fixture->fault, FixtureFault::SlotsOverlap);
}

}  // namespace
}  // namespace serial_engraver::preview
