#include "generator/JobLayout.h"

#include <cstdlib>
#include <span>
#include <string>

namespace serial_engraver {
namespace {

// The dimension of a glyph component of 1, 2 or 4 quarter heights (either sign).
const Dimension* DimensionOfQuarters(const PreparedJob& job, int quarters) {
  switch (std::abs(quarters)) {
    case 1:
      return &job.quarter;
    case 2:
      return &job.half;
    default:
      return &job.full;
  }
}

// The stroke of one glyph step in the job's orientation; into_work is the sign of Z
// that moves into the work.
Stroke StrokeOf(const PreparedJob& job, const GlyphStep& step, int into_work) {
  const Orientation& orientation = job.orientation;
  Stroke stroke;
  // A glyph component of `quarters` quarter heights along direction; none for 0.
  const auto add_component = [&](AxisDirection direction, int quarters) {
    if (quarters == 0) {
      return;
    }
    stroke.steps[static_cast<std::size_t>(stroke.stepcount++)] =
        AxisStep{direction.axis, quarters * direction.sign > 0 ? +1 : -1,
                 DimensionOfQuarters(job, quarters)};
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
      const bool clockwise = (step.kind == GlyphStepKind::Clockwise) != orientation.mirrored;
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
  add_component(orientation.up, step.up);
  add_component(orientation.along, step.along);
  return stroke;
}

// The sign of Z that moves into the work.
int IntoWork(const PreparedJob& job) { return job.zdirection == ZDirection::Plus ? +1 : -1; }

}  // namespace

std::vector<Stroke> LayOutGlyph(const PreparedJob& job, const CharacterGlyph& glyph) {
  std::vector<Stroke> strokes;
  strokes.reserve(glyph.steps.size());
  for (const GlyphStep& step : glyph.steps) {
    strokes.push_back(StrokeOf(job, step, IntoWork(job)));
  }
  return strokes;
}

bool CanLayOut(char c) { return HasGlyph(c); }

JobLayout LayOutJob(const PreparedJob& job) {
  JobLayout layout;
  const int into_work = IntoWork(job);
  layout.safesign = -into_work;
  const std::string characters = "0123456789" + job.characters;
  for (const char c : characters) {
    if (CanLayOut(c)) {
      layout.glyphs[static_cast<unsigned char>(c) & 0x7f] = LayOutGlyph(job, GlyphOf(c));
    }
  }
  const AxisDirection along = job.orientation.along;
  layout.advance = AxisStep{along.axis, along.sign, &job.full};
  for (std::size_t digit_count = 1; digit_count < layout.lead.size(); ++digit_count) {
    // The first digit lies against the reading direction from the number's centre.
    layout.lead[digit_count] = AxisStep{along.axis, -along.sign, &job.lead[digit_count]};
  }
  return layout;
}

}  // namespace serial_engraver
