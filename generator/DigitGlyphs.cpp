#include "generator/DigitGlyphs.h"

#include <stdexcept>
#include <string>

namespace serial_engraver {
namespace {

using K = GlyphStepKind;
constexpr GlyphStep kPlunge{K::Plunge, 0, 0};
constexpr GlyphStep kRetract{K::Retract, 0, 0};
constexpr GlyphStep Rapid(int up, int along) { return {K::Rapid, up, along}; }
constexpr GlyphStep Line(int up, int along) { return {K::Line, up, along}; }
constexpr GlyphStep Cw(int up, int along) { return {K::Clockwise, up, along}; }
constexpr GlyphStep Ccw(int up, int along) { return {K::CounterClockwise, up, along}; }

// Slashed zero: outline from (+1, +1) down, round the bottom, up, over the top; then the slash.
constexpr GlyphStep kZero[] = {Rapid(+1, +1), kPlunge,     Line(-2, 0),  Cw(-1, -1),
                               Cw(+1, -1),    Line(+2, 0), Cw(+1, +1),   Cw(-1, +1),
                               Line(-2, -2),  kRetract,    Rapid(+1, +1)};
// Flag, stem, and a base drawn left by 1 then right by 2.
constexpr GlyphStep kOne[] = {Rapid(+1, -1), kPlunge,     Line(+1, +1), Line(-4, 0),
                              Line(0, -1),   Line(0, +2), kRetract,     Rapid(+2, -1)};
// The fourth arc is the library's only counter-clockwise one.
constexpr GlyphStep kTwo[] = {Rapid(+1, -1), kPlunge,     Cw(+1, +1),  Cw(-1, +1), Cw(-1, -1),
                              Ccw(-1, -1),   Line(-1, 0), Line(0, +2), kRetract,   Rapid(+2, -1)};
constexpr GlyphStep kThree[] = {Rapid(+1, -1), kPlunge,    Cw(+1, +1), Cw(-1, +1), Cw(-1, -1),
                                Cw(-1, +1),    Cw(-1, -1), Cw(+1, -1), kRetract,   Rapid(+1, +1)};
constexpr GlyphStep kFour[] = {Rapid(+2, -1), kPlunge,     Line(-2, 0), Line(0, +2),
                               Line(-2, 0),   Line(+4, 0), kRetract,    Rapid(-2, -1)};
constexpr GlyphStep kFive[] = {Rapid(+2, +1), kPlunge,    Line(0, -2), Line(-2, 0), Line(0, +1),
                               Cw(-1, +1),    Cw(-1, -1), Line(0, -1), kRetract,    Rapid(+2, +1)};
constexpr GlyphStep kSix[] = {Rapid(-1, -1), kPlunge,    Cw(+1, +1), Cw(-1, +1),
                              Cw(-1, -1),    Cw(+1, -1), Line(+2, 0), Cw(+1, +1),
                              Cw(-1, +1),    kRetract,   Rapid(-1, -1)};
constexpr GlyphStep kSeven[] = {Rapid(+2, -1), kPlunge, Line(0, +2), Line(-4, -1), kRetract, Rapid(+2, 0)};
// Both circles from the centre: the upper one setting off left, then the lower one.
constexpr GlyphStep kEight[] = {kPlunge,    Cw(+1, -1), Cw(+1, +1), Cw(-1, +1), Cw(-1, -1),
                                Cw(-1, +1), Cw(-1, -1), Cw(+1, -1), Cw(+1, +1), kRetract};
constexpr GlyphStep kNine[] = {Rapid(+1, +1), kPlunge,    Cw(-1, -1), Cw(+1, -1),
                               Cw(+1, +1),    Cw(-1, +1), Line(-2, 0), Cw(-1, -1),
                               Cw(+1, -1),    kRetract,   Rapid(+1, +1)};

constexpr DigitGlyph kGlyphs[] = {{kZero}, {kOne},   {kTwo},   {kThree}, {kFour},
                                  {kFive}, {kSix},   {kSeven}, {kEight}, {kNine}};

}  // namespace

DigitGlyph GlyphOf(int digit) {
  if (digit < 0 || digit > 9) {
    throw std::out_of_range("no glyph for digit " + std::to_string(digit));
  }
  return kGlyphs[digit];
}

}  // namespace serial_engraver
