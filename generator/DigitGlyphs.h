// The ten digits as paths in the glyph frame: origin at the digit's centre, "up"
// from foot to top, "along" in the reading direction, unit the quarter height Q.
// A digit's cell is along -1..+1 and up -2..+2. Every glyph begins and ends at the
// centre with the tool out of the work, and has exactly one plunge and one retract.
#pragma once

#include <array>
#include <span>

namespace serial_engraver {

enum class GlyphStepKind { Rapid, Line, Clockwise, CounterClockwise, Plunge, Retract };

// One step; up and along are 0, +-1, +-2 or +-4 quarter heights. For arcs they are
// +-1 each: the end point of a quarter circle of radius Q relative to its start.
struct GlyphStep {
  GlyphStepKind kind;
  int up;
  int along;
};

struct DigitGlyph {
  std::span<const GlyphStep> steps;
};

// The glyph of digit (0 to 9); throws std::out_of_range for any other number.
[[nodiscard]] DigitGlyph GlyphOf(int digit);

}  // namespace serial_engraver
