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

std::string SafePositionLines(const PreparedJob& job, const JobLayout& layout,
                              std::string_view line_end, std::string_view words) {
  const std::string sign = layout.safesign > 0 ? "+" : "-";
  const std::string eol(line_end);
  if (job.classic) {
    return "G90 G0 X0 Y0 Z" + sign + job.safe_z + std::string(words) + eol;
  }
  const std::string down = "G90 G0 Z" + sign + job.safe_z + eol;
  if (job.retract == Retract::MachineTop) {
    return std::string(RiseLine(job)) + eol + "G90 G0 X0 Y0" + std::string(words) + eol + down;
  }
  std::string lines = "G90 G0 Z" + sign + job.clearance_z + std::string(words) + eol;
  lines += "G90 G0 X0 Y0" + eol;
  if (job.clearance_z != job.safe_z) {
    lines += down;
  }
  return lines;
}

std::string StartLines(const PreparedJob& job, const JobLayout& layout,
                       std::string_view line_end, std::string_view words) {
  if (job.park_x.empty()) {
    return SafePositionLines(job, layout, line_end, words);
  }
  if (job.retract == Retract::SafeZ) {
    return ParkLines(job, layout, line_end, words);
  }
  const std::string sign = layout.safesign > 0 ? "+" : "-";
  const std::string eol(line_end);
  return std::string(RiseLine(job)) + eol + "G90 G0 X" + job.park_x + " Y" + job.park_y +
         std::string(words) + eol + "G90 G0 Z" + sign + job.clearance_z + eol;
}

std::string ParkLines(const PreparedJob& job, const JobLayout& layout, std::string_view line_end,
                      std::string_view words) {
  if (job.park_x.empty()) {
    return {};
  }
  const std::string sign = layout.safesign > 0 ? "+" : "-";
  std::string lines = "G90 G0 Z" + sign + job.clearance_z;
  lines += words;
  lines += line_end;
  lines += "G90 G0 X" + job.park_x + " Y" + job.park_y;
  lines += line_end;
  return lines;
}

}  // namespace serial_engraver
