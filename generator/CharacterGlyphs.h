// The characters the engraver can cut, as paths in the glyph frame: origin at the
// character's centre, "up" from foot to top, "along" in the reading direction, unit
// the quarter height Q. Every character's cell is along -1..+1 and up -2..+2, the
// same for digits, letters and marks, so that a text reads as one typeface.
//
// Every glyph begins and ends at the centre with the tool out of the work. It cuts
// in one or more pen-downs: a plunge, at least one cutting move, a retract. Rapids
// come only between pen-downs, with the tool out of the work; cutting moves only
// inside them. The ten digits cut in exactly one pen-down; letters such as A, K or X
// need several. The space cuts nothing: its glyph has no steps at all.
#pragma once

#include <span>
#include <string_view>

#include "serial/SerialCharacters.h"

namespace serial_engraver {

enum class GlyphStepKind { Rapid, Line, Clockwise, CounterClockwise, Plunge, Retract };

// One step; up and along are 0, +-1, +-2 or +-4 quarter heights. For arcs they are
// +-1 each: the end point of a quarter circle of radius Q relative to its start.
// Clockwise and CounterClockwise are seen as a reader sees the character (up at the
// top, along to the right).
struct GlyphStep {
  GlyphStepKind kind;
  int up;
  int along;
};

struct CharacterGlyph {
  std::span<const GlyphStep> steps;
};

// Every character with a glyph, in the order of the character sheet: the digits,
// the capital letters, the marks "-", "/" and ".", and the space.
inline constexpr std::string_view kGlyphCharacters = kSerialCharacters;

// Whether c is one of kGlyphCharacters. Lower-case letters have no glyph.
[[nodiscard]] bool HasGlyph(char c);

// The glyph of c; throws std::out_of_range when HasGlyph(c) is false. The digits
// are the characters '0' to '9', never the numbers 0 to 9: GlyphOf(int) is deleted
// so that GlyphOf(5) or GlyphOf('0' + d) cannot silently pick a control character.
[[nodiscard]] CharacterGlyph GlyphOf(char c);
CharacterGlyph GlyphOf(int) = delete;

}  // namespace serial_engraver
