#include "preview/LoadPreview.h"

#include <algorithm>

#include <string>
#include <string_view>
#include <variant>

#include "generator/CodeLayout.h"
#include "generator/FixtureLayout.h"
#include "generator/PrepareCode.h"
#include "generator/PrepareJob.h"
#include "serial/NumberText.h"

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
  for (Point2& dot : drawing.dots) {
    dot = Moved(dot, by);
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

// A code's data as a line of text can show it: the separators of a unique
// identifier named.
std::string ShownData(std::string_view data) {
  std::string shown;
  for (const char c : data) {
    switch (c) {
      case '\x1d':
        shown += "<GS>";
        break;
      case '\x1e':
        shown += "<RS>";
        break;
      case '\x04':
        shown += "<EOT>";
        break;
      default:
        shown += c;
    }
  }
  return shown;
}

// The first part's code, in the caption's words; nothing without a code.
void DescribeCode(const JobSettings& entries, PreparedJob& job, LoadCaption& caption) {
  if (!entries.code.enabled || PrepareCode(entries, job) || !job.code) {
    return;
  }
  const std::string text = job.serials.Text(job.PlateNumber(1));
  const auto symbol = PlateSymbol(job, text);
  const auto data = PlateCodeData(job, text);
  if (!std::holds_alternative<datamatrix::CodeMatrix>(symbol) ||
      !std::holds_alternative<std::string>(data)) {
    return;  // START refuses such a job; the plate preview says why
  }
  const int rows = std::get<datamatrix::CodeMatrix>(symbol).rows;
  caption.code_size = std::to_string(rows) + "x" + std::to_string(rows);
  // ".020" in inches, "0.50" in millimetres: a module's usual figures.
  const bool inches = job.machine.units == Units::Inch;
  std::string module = FixedText(job.code->module, inches ? 3 : 2);
  if (inches && module.starts_with("0.")) {
    module.erase(0, 1);
  }
  caption.code_module = module;
  caption.code_data = ShownData(std::get<std::string>(data));
}

// The room each slot's outline shows: the text's, and with a code the code's
// beside it, as large as the first load's largest symbol.
TextRoom RoomShown(const PreparedJob& job, int parts) {
  if (!job.code) {
    return RoomOfText(job);
  }
  int rows = 0;
  for (int part = 1; part <= parts; ++part) {
    const auto symbol = PlateSymbol(job, job.serials.Text(job.PlateNumber(part)));
    if (const auto* matrix = std::get_if<datamatrix::CodeMatrix>(&symbol)) {
      rows = std::max(rows, matrix->rows);
    }
  }
  return RoomOfPart(job, rows);
}

LoadCaption CaptionOf(const PreparedJob& job) {
  const Fixture& fixture = job.fixture;
  LoadCaption caption;
  caption.kind = fixture.kind;
  caption.order = fixture.order;
  caption.columns = fixture.columns;
  caption.rows = fixture.rows;
  caption.slot_count = static_cast<int>(fixture.places.size());
  caption.skipped = caption.slot_count - fixture.PartsPerLoad();
  caption.parts = std::min(fixture.PartsPerLoad(), job.plate_count);
  caption.loads = fixture.LoadsFor(job.plate_count);
  return caption;
}

}  // namespace

LoadPreviewOutcome PreviewFirstLoad(const JobSettings& entries) {
  // The first part alone: every check of START, readiness first.
  const PreviewOutcome first = PreviewPlate(entries, 1);
  if (!first.preview) {
    return {std::nullopt, first.reason};
  }
  PrepareResult prepared = PrepareJob(entries);
  if (const JobProblem* problem = ProblemOf(prepared)) {
    return {std::nullopt, NoDrawingReason::Because(*problem)};
  }
  if (const FixtureProblem* problem = FixtureProblemOf(prepared)) {
    return {std::nullopt, NoDrawingReason::Because(*problem)};
  }
  PreparedJob& job = std::get<PreparedJob>(prepared);
  if (job.plate_count == 0) {
    return {std::nullopt, NoDrawingReason::Of(NoDrawing::NoPlates)};
  }
  const Fixture& fixture = job.fixture;
  LoadPicture picture;
  picture.caption = CaptionOf(job);
  picture.machine = job.machine;
  picture.dot_diameter = first.preview->dot_diameter;
  DescribeCode(entries, job, picture.caption);
  const TextRoom room = RoomShown(job, picture.caption.parts);
  for (const Slot& slot : fixture.places) {
    SlotPicture shown;
    shown.number = slot.number;
    shown.offset = slot.offset;
    shown.centre = CentreOf(fixture, slot, room);
    shown.outline.Add(Point2{shown.centre.x - room.x / 2.0, shown.centre.y - room.y / 2.0});
    shown.outline.Add(Point2{shown.centre.x + room.x / 2.0, shown.centre.y + room.y / 2.0});
    shown.skipped = true;
    picture.places.push_back(std::move(shown));
  }
  for (int part = 1; part <= picture.caption.parts; ++part) {
    SlotPicture& shown =
        picture.places[static_cast<std::size_t>(fixture.PlaceOf(part).index)];
    PreviewOutcome alone = PreviewPlate(entries, part);
    if (!alone.preview) {
      return {std::nullopt, alone.reason};
    }
    shown.skipped = false;
    shown.text = alone.preview->plate_number;
    shown.drawing = Moved(std::move(alone.preview->drawing), shown.centre);
  }
  // Slots of a partial first load are empty, not skipped: only the skips are marked.
  for (std::size_t i = 0; i < picture.places.size(); ++i) {
    const bool filled =
        std::find(fixture.filled.begin(), fixture.filled.end(), static_cast<int>(i)) !=
        fixture.filled.end();
    picture.places[i].skipped = !filled;
  }
  return {std::move(picture), NoDrawingReason::Of(NoDrawing::None)};
}

}  // namespace serial_engraver::preview
