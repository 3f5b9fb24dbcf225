#include "preview/LoadPreview.h"

#include <algorithm>

#include "generator/FixtureLayout.h"
#include "generator/PrepareJob.h"

namespace serial_engraver::preview {
namespace {

Point2 Moved(Point2 point, Point2 by) { return {point.x + by.x, point.y + by.y}; }

Box Moved(const Box& box, Point2 by) {
  Box moved;
  if (!box.Empty()) {
    moved.Add(Moved(Point2{box.min_x, box.min_y}, by));
    moved.Add(Moved(Point2{box.max_x, box.max_y}, by));
  }
  return moved;
}

// The drawing of a part cut on X0 Y0, moved to a slot's centre.
PlateDrawing Moved(PlateDrawing drawing, Point2 by) {
  for (Stroke& stroke : drawing.strokes) {
    for (Segment& segment : stroke.segments) {
      segment.from = Moved(segment.from, by);
      segment.to = Moved(segment.to, by);
      segment.centre = Moved(segment.centre, by);
    }
  }
  for (Travel& travel : drawing.rapids) {
    travel.from = Moved(travel.from, by);
    travel.to = Moved(travel.to, by);
  }
  drawing.engraved = Moved(drawing.engraved, by);
  drawing.travel = Moved(drawing.travel, by);
  return drawing;
}

// Where the picture puts a slot: its centre, or for work offsets a place in a row.
Point2 CentreOf(const Fixture& fixture, const Slot& slot, const TextRoom& room) {
  if (!fixture.UsesOffsets()) {
    return {slot.x, slot.y};
  }
  const double step = 1.5 * std::max(room.x, room.y);
  return {(slot.number - 1) * step, 0.0};
}

LoadCaption CaptionOf(const PreparedJob& job) {
  const Fixture& fixture = job.fixture;
  LoadCaption caption;
  caption.kind = fixture.kind;
  caption.order = fixture.order;
  caption.columns = fixture.columns;
  caption.rows = fixture.rows;
  caption.slots = static_cast<int>(fixture.places.size());
  caption.skipped = caption.slots - fixture.PartsPerLoad();
  caption.parts = std::min(fixture.PartsPerLoad(), job.plate_count);
  caption.loads = fixture.LoadsFor(job.plate_count);
  return caption;
}

}  // namespace

LoadPreviewOutcome PreviewFirstLoad(const JobSettings& entries) {
  const PrepareResult prepared = PrepareJob(entries);
  if (const JobProblem* problem = ProblemOf(prepared)) {
    return {std::nullopt, NoDrawingReason::Because(*problem)};
  }
  if (const FixtureProblem* problem = FixtureProblemOf(prepared)) {
    return {std::nullopt, NoDrawingReason::Because(*problem)};
  }
  const PreparedJob& job = std::get<PreparedJob>(prepared);
  if (job.plate_count == 0) {
    return {std::nullopt, NoDrawingReason::Of(NoDrawing::NoPlates)};
  }
  const Fixture& fixture = job.fixture;
  const TextRoom room = RoomOfText(job);
  LoadPicture picture;
  picture.caption = CaptionOf(job);
  for (const Slot& slot : fixture.places) {
    SlotPicture shown;
    shown.number = slot.number;
    shown.offset = slot.offset;
    shown.centre = CentreOf(fixture, slot, room);
    shown.outline.Add(Point2{shown.centre.x - room.x / 2.0, shown.centre.y - room.y / 2.0});
    shown.outline.Add(Point2{shown.centre.x + room.x / 2.0, shown.centre.y + room.y / 2.0});
    shown.skipped = true;
    picture.slots.push_back(std::move(shown));
  }
  for (int part = 1; part <= picture.caption.parts; ++part) {
    SlotPicture& shown =
        picture.slots[static_cast<std::size_t>(fixture.PlaceOf(part).index)];
    PreviewOutcome alone = PreviewPlate(entries, part);
    if (!alone.preview) {
      return {std::nullopt, alone.reason};
    }
    shown.skipped = false;
    shown.text = alone.preview->plate_number;
    shown.drawing = Moved(std::move(alone.preview->drawing), shown.centre);
  }
  // Slots of a partial first load are empty, not skipped: only the skips are marked.
  for (std::size_t i = 0; i < picture.slots.size(); ++i) {
    const bool filled =
        std::find(fixture.filled.begin(), fixture.filled.end(), static_cast<int>(i)) !=
        fixture.filled.end();
    picture.slots[i].skipped = !filled;
  }
  return {std::move(picture), NoDrawingReason::Of(NoDrawing::None)};
}

}  // namespace serial_engraver::preview
