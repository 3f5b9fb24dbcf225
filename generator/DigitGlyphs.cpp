#include "generator/DigitGlyphs.h"

#include <stdexcept>
#include <string>

namespace serial_engraver {
namespace {

// Short names that keep each glyph's table readable; Cw and Ccw are quarter circles,
// clockwise and counter-clockwise in the glyph frame.
using Kind = GlyphStepKind;
constexpr GlyphStep kPlunge{Kind::Plunge, 0, 0};
constexpr GlyphStep kRetract{Kind::Retract, 0, 0};
constexpr GlyphStep Rapid(int up, int along) { return {Kind::Rapid, up, along}; }
constexpr GlyphStep Line(int up, int along) { return {Kind::Line, up, along}; }
constexpr GlyphStep Cw(int up, int along) { return {Kind::Clockwise, up, along}; }
constexpr GlyphStep Ccw(int up, int along) { return {Kind::CounterClockwise, up, along}; }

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
constexpr GlyphStep kSix[] = {Rapid(-1, -1), kPlunge,    Cw(+1, +1),   Cw(-1, +1),
                              Cw(-1, -1),    Cw(+1, -1), Line(+2, 0),  Cw(+1, +1),
                              Cw(-1, +1),    kRetract,   Rapid(-1, -1)};
constexpr GlyphStep kSeven[] = {Rapid(+2, -1), kPlunge,  Line(0, +2),
                                Line(-4, -1),  kRetract, Rapid(+2, 0)};
// Both circles from the centre: the upper one setting off left, then the lower one.
constexpr GlyphStep kEight[] = {kPlunge,    Cw(+1, -1), Cw(+1, +1), Cw(-1, +1), Cw(-1, -1),
                                Cw(-1, +1), Cw(-1, -1), Cw(+1, -1), Cw(+1, +1), kRetract};
constexpr GlyphStep kNine[] = {Rapid(+1, +1), kPlunge,    Cw(-1, -1),   Cw(+1, -1),
                               Cw(+1, +1),    Cw(-1, +1), Line(-2, 0),  Cw(-1, -1),
                               Cw(+1, -1),    kRetract,   Rapid(+1, +1)};

constexpr DigitGlyph kGlyphs[] = {{kZero}, {kOne}, {kTwo},   {kThree}, {kFour},
                                  {kFive}, {kSix}, {kSeven}, {kEight}, {kNine}};

constexpr bool IsArc(GlyphStepKind kind) {
  return kind == Kind::Clockwise || kind == Kind::CounterClockwise;
}
constexpr bool IsStepLength(int quarters) {
  return quarters == 0 || quarters == 1 || quarters == -1 || quarters == 2 || quarters == -2 ||
         quarters == 4 || quarters == -4;
}

// What the header promises of every glyph, checked when this file compiles: it
// starts and ends at the centre, plunges once and retracts once after that, moves
// with the tool in the work only between the two and out of it only outside them,
// takes steps of 0, 1, 2 or 4 quarter heights (arcs exactly one each way), and
// stays inside its cell (along -1..+1, up -2..+2).
constexpr bool KeepsTheGlyphRules(const DigitGlyph& glyph) {
  int up = 0;
  int along = 0;
  int plunges = 0;
  int retracts = 0;
  for (const GlyphStep& step : glyph.steps) {
    const bool in_work = plunges == 1 && retracts == 0;
    switch (step.kind) {
      case Kind::Plunge:
        if (plunges++ != 0 || retracts != 0 || step.up != 0 || step.along != 0) return false;
        break;
      case Kind::Retract:
        if (retracts++ != 0 || plunges != 1 || step.up != 0 || step.along != 0) return false;
        break;
      case Kind::Rapid:
        if (in_work) return false;
        break;
      case Kind::Line:
      case Kind::Clockwise:
      case Kind::CounterClockwise:
        if (!in_work) return false;
        break;
    }
    if (!IsStepLength(step.up) || !IsStepLength(step.along)) return false;
    if (IsArc(step.kind) && (step.up * step.up != 1 || step.along * step.along != 1)) return false;
    up += step.up;
    along += step.along;
    if (up < -2 || up > 2 || along < -1 || along > 1) return false;
  }
  return plunges == 1 && retracts == 1 && up == 0 && along == 0;
}

constexpr bool EveryGlyphKeepsTheRules() {
  for (const DigitGlyph& glyph : kGlyphs) {
    if (!KeepsTheGlyphRules(glyph)) return false;
  }
  return true;
}
static_assert(EveryGlyphKeepsTheRules(), "a digit glyph breaks the rules in DigitGlyphs.h");

}  // namespace

DigitGlyph GlyphOf(int digit) {
  if (digit < 0 || digit > 9) {
    throw std::out_of_range("no glyph for digit " + std::to_string(digit));
  }
  return kGlyphs[digit];
}

}  // namespace serial_engraver
