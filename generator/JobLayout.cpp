#include "generator/JobLayout.h"

#include <cstdlib>

#include "generator/DigitGlyphs.h"

namespace serial_engraver {
namespace {

// The dimension of a glyph component of 1, 2 or 4 quarter heights.
const Dimension* SizeOf(const PreparedJob& job, int component) {
  switch (std::abs(component)) {
    case 1:
      return &job.quarter;
    case 2:
      return &job.half;
    default:
      return &job.full;
  }
}

Stroke StrokeOf(const PreparedJob& job, const GlyphStep& step, int into_work) {
  const Orientation& row = job.orientation;
  Stroke stroke;
  const auto add = [&](AxisDirection direction, int component) {
    if (component == 0) {
      return;
    }
    stroke.steps[static_cast<std::size_t>(stroke.stepcount++)] =
        AxisStep{direction.axis, component * direction.sign > 0 ? +1 : -1, SizeOf(job, component)};
  };
  switch (step.kind) {
    case GlyphStepKind::Rapid:
      stroke.kind = StrokeKind::Rapid;
      break;
    case GlyphStepKind::Line:
      stroke.kind = StrokeKind::Line;
      break;
    case GlyphStepKind::Clockwise:
    case GlyphStepKind::CounterClockwise: {
      stroke.kind = StrokeKind::Arc;
      // A mirrored frame reverses the sense of turning seen from +Z.
      const bool clockwise = (step.kind == GlyphStepKind::Clockwise) != row.mirrored;
      stroke.turn = clockwise ? Turn::Clockwise : Turn::CounterClockwise;
      break;
    }
    case GlyphStepKind::Plunge:
      stroke.kind = StrokeKind::Plunge;
      stroke.steps[0] = AxisStep{MachineAxis::Z, into_work, &job.plunge};
      stroke.stepcount = 1;
      return stroke;
    case GlyphStepKind::Retract:
      stroke.kind = StrokeKind::Retract;
      stroke.steps[0] = AxisStep{MachineAxis::Z, -into_work, &job.plunge};
      stroke.stepcount = 1;
      return stroke;
  }
  add(row.up, step.up);
  add(row.along, step.along);
  return stroke;
}

}  // namespace

JobLayout LayOutJob(const PreparedJob& job) {
  JobLayout layout;
  const int into_work = job.zdirection == ZDirection::Plus ? +1 : -1;
  layout.safesign = -into_work;
  for (int digit = 0; digit <= 9; ++digit) {
    std::vector<Stroke>& strokes = layout.digits[static_cast<std::size_t>(digit)];
    for (const GlyphStep& step : GlyphOf(digit).steps) {
      strokes.push_back(StrokeOf(job, step, into_work));
    }
  }
  const AxisDirection along = job.orientation.along;
  layout.advance = AxisStep{along.axis, along.sign, &job.full};
  for (std::size_t digits = 1; digits < layout.lead.size(); ++digits) {
    // The first digit lies against the reading direction from the number's centre.
    layout.lead[digits] = AxisStep{along.axis, -along.sign, &job.lead[digits]};
  }
  return layout;
}

}  // namespace serial_engraver
