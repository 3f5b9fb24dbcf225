#include "generator/MoveText.h"

namespace serial_engraver {
namespace {

// The code that turns this way, seen from +Z: G2 clockwise unless the operator
// swapped the codes for a machine wired the other way.
char ArcCode(Turn turn, ArcSense arcs) {
  const bool clockwise = turn == Turn::Clockwise;
  return clockwise == (arcs == ArcSense::Standard) ? '2' : '3';
}

}  // namespace

void AppendStep(std::string& line, const AxisStep& step) {
  line += step.axis == MachineAxis::X ? 'X' : step.axis == MachineAxis::Y ? 'Y' : 'Z';
  line += step.sign > 0 ? '+' : '-';
  line += step.distance->text;
}

std::string StrokeLine(const Stroke& stroke, const PreparedJob& job, PlungeMotion plunge) {
  std::string line = "G91 G";
  switch (stroke.kind) {
    case StrokeKind::Rapid:
    case StrokeKind::Retract:
      line += '0';
      break;
    case StrokeKind::Line:
      line += '1';
      break;
    case StrokeKind::Plunge:
      line += plunge == PlungeMotion::Feed ? '1' : '0';
      break;
    case StrokeKind::Arc:
      line += ArcCode(stroke.turn, job.arcs);
      break;
  }
  for (int i = 0; i < stroke.stepcount; ++i) {
    line += ' ';
    AppendStep(line, stroke.steps[static_cast<std::size_t>(i)]);
  }
  if (stroke.kind == StrokeKind::Arc) {
    line += " R";
    line += job.quarter.text;
  }
  return line;
}

std::string RapidLine(const AxisStep& step) {
  std::string line = "G91 G0 ";
  AppendStep(line, step);
  return line;
}

std::string_view RiseLine(const PreparedJob& job) {
  // G90 first: LinuxCNC refuses G53 in incremental mode, which a stop may leave on.
  return job.controller == ControllerProfile::Standard ? "G91 G28 Z0" : "G90 G53 G0 Z0";
}

Place PlaceOf(const Slot& slot) { return {slot.offset, slot.x_text, slot.y_text}; }

namespace {

std::string_view SignOf(const JobLayout& layout) { return layout.safesign > 0 ? "+" : "-"; }

// "G90 G0 Z-.050" and the line ending: to a height above the work.
std::string HeightLine(const JobLayout& layout, std::string_view height, std::string_view words,
                       std::string_view line_end) {
  std::string line = "G90 G0 Z";
  line += SignOf(layout);
  line += height;
  line += words;
  line += line_end;
  return line;
}

// The offset's word on a line of its own (nothing without one), then "G90 G0 X1.5
// Y-2" and `words`: over the place.
std::string OverLines(const Place& place, std::string_view words, std::string_view line_end) {
  std::string lines;
  if (!place.offset.empty()) {
    lines += place.offset;
    lines += line_end;
  }
  lines += "G90 G0 X";
  lines += place.x;
  lines += " Y";
  lines += place.y;
  lines += words;
  lines += line_end;
  return lines;
}

// Up to `height` (the top of Z travel when empty), over the place, down to the safe
// Z unless the tool is there already; `words` on the first line of the two first.
std::string RiseOverDown(const PreparedJob& job, const JobLayout& layout, std::string_view height,
                         std::string_view words, std::string_view line_end, const Place& place) {
  if (height.empty()) {
    return std::string(RiseLine(job)) + std::string(line_end) + OverLines(place, words, line_end) +
           HeightLine(layout, job.safe_z, "", line_end);
  }
  std::string lines = HeightLine(layout, height, words, line_end) + OverLines(place, "", line_end);
  if (height != job.safe_z) {
    lines += HeightLine(layout, job.safe_z, "", line_end);
  }
  return lines;
}

Place FirstPlace(const PreparedJob& job) {
  return PlaceOf(job.fixture.places[static_cast<std::size_t>(job.fixture.filled.front())]);
}

}  // namespace

std::string SafePositionLines(const PreparedJob& job, const JobLayout& layout,
                              std::string_view line_end, std::string_view words,
                              const Place& place) {
  if (job.machine.classic) {
    return "G90 G0 X0 Y0 Z" + std::string(SignOf(layout)) + job.safe_z + std::string(words) +
           std::string(line_end);
  }
  const bool top = job.machine.retract == Retract::MachineTop;
  return RiseOverDown(job, layout, top ? "" : job.machine.clearance_z, words, line_end, place);
}

std::string TravelLines(const PreparedJob& job, const JobLayout& layout,
                        std::string_view line_end, const Place& place) {
  const bool top = job.fixture.travel == Travel::MachineTop;
  return RiseOverDown(job, layout, top ? "" : job.fixture.travel_z, "", line_end, place);
}

std::string StartLines(const PreparedJob& job, const JobLayout& layout,
                       std::string_view line_end, std::string_view words) {
  if (!job.machine.HasPark()) {
    return SafePositionLines(job, layout, line_end, words, FirstPlace(job));
  }
  if (job.machine.retract == Retract::SafeZ) {
    return ParkLines(job, layout, line_end, words);
  }
  const Place park{FirstPlace(job).offset, job.machine.park_x, job.machine.park_y};
  return std::string(RiseLine(job)) + std::string(line_end) + OverLines(park, words, line_end) +
         HeightLine(layout, job.machine.clearance_z, "", line_end);
}

std::string ParkLines(const PreparedJob& job, const JobLayout& layout, std::string_view line_end,
                      std::string_view words) {
  const std::string_view offset = job.fixture.UsesOffsets() ? FirstPlace(job).offset : "";
  if (!job.machine.HasPark()) {
    return offset.empty() ? std::string() : std::string(offset) + std::string(line_end);
  }
  const Place park{offset, job.machine.park_x, job.machine.park_y};
  if (!offset.empty() && job.machine.retract == Retract::MachineTop) {
    // The first offset's Z zero may lie elsewhere: from the top of Z travel, as
    // between two offsets.
    return std::string(RiseLine(job)) + std::string(line_end) + OverLines(park, words, line_end) +
           HeightLine(layout, job.machine.clearance_z, "", line_end);
  }
  return HeightLine(layout, job.machine.clearance_z, words, line_end) +
         OverLines(park, "", line_end);
}

}  // namespace serial_engraver
