#include "generator/CharacterGlyphs.h"

#include <cstddef>
#include <iterator>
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

// The letters keep to the digits' cell and their two curves, the upper circle
// (centre (+1, 0)) and the lower one (centre (-1, 0)); points are (up, along).
// Letters that could pass for a digit differ from it in a whole stroke: O has no
// slash, I a top bar where 1 has a flag, S is round where 5 has corners, B a
// straight stem where 8 is two circles, Z a straight diagonal where 2 is curved.

// A pointed top on straight legs, and the bar at mid height.
constexpr GlyphStep kA[] = {Rapid(-2, -1), kPlunge,     Line(+2, 0), Line(+2, +1),
                            Line(-2, +1),  Line(-2, 0), kRetract,    Rapid(+2, 0),
                            kPlunge,       Line(0, -2), kRetract,    Rapid(0, +1)};
// From the middle bar round the upper bowl, down the stem, round the lower bowl.
constexpr GlyphStep kB[] = {Rapid(0, -1), kPlunge,     Line(0, +1), Ccw(+1, +1),
                            Ccw(+1, -1),  Line(0, -1), Line(-4, 0), Line(0, +1),
                            Ccw(+1, +1),  Ccw(+1, -1), kRetract};
// The outline of O without its right side.
constexpr GlyphStep kC[] = {Rapid(+1, +1), kPlunge,     Ccw(+1, -1), Ccw(-1, -1),  Line(-2, 0),
                            Ccw(-1, +1),   Ccw(+1, +1), kRetract,    Rapid(+1, -1)};
// Square on the left, round on the right.
constexpr GlyphStep kD[] = {Rapid(+2, -1), kPlunge,     Line(0, +1), Cw(-1, +1), Line(-2, 0),
                            Cw(-1, -1),    Line(0, -1), Line(+4, 0), kRetract,   Rapid(-2, +1)};
// Top bar, stem and base in one cut; the shorter middle bar ends at the centre.
constexpr GlyphStep kE[] = {Rapid(+2, +1), kPlunge,       Line(0, -2), Line(-4, 0), Line(0, +2),
                            kRetract,      Rapid(+2, -2), kPlunge,     Line(0, +1), kRetract};
constexpr GlyphStep kF[] = {Rapid(+2, +1), kPlunge, Line(0, -2), Line(-4, 0), kRetract,
                            Rapid(+2, 0),  kPlunge, Line(0, +1), kRetract};
// Round on the left like C, square on the right: from the top bar's end round the
// left side, a square corner at the foot, up the right side to mid height and in to
// the centre. Where 6 is all curves, G turns three corners.
constexpr GlyphStep kG[] = {Rapid(+2, +1), kPlunge,     Line(0, -1), Ccw(-1, -1), Line(-2, 0),
                            Ccw(-1, +1),   Line(0, +1), Line(+2, 0), Line(0, -1), kRetract};
constexpr GlyphStep kH[] = {Rapid(+2, -1), kPlunge,     Line(-4, 0), kRetract,      Rapid(+4, +2),
                            kPlunge,       Line(-4, 0), kRetract,    Rapid(+2, -2), kPlunge,
                            Line(0, +2),   kRetract,    Rapid(0, -1)};
// Stem and top bar, the bar's left half cut twice as in the base of 1; then the base.
constexpr GlyphStep kI[] = {Rapid(-2, 0), kPlunge,  Line(+4, 0),   Line(0, -1),
                            Line(0, +2),  kRetract, Rapid(-4, -2), kPlunge,
                            Line(0, +2),  kRetract, Rapid(+2, -1)};
constexpr GlyphStep kJ[] = {Rapid(+2, 0), kPlunge,    Line(0, +1), Line(-2, 0),  Line(-1, 0),
                            Cw(-1, -1),   Cw(+1, -1), kRetract,    Rapid(+1, +1)};
// The stem, then both arms in one cut that turns at the stem's middle.
constexpr GlyphStep kK[] = {Rapid(+2, -1), kPlunge,      Line(-4, 0),  kRetract, Rapid(+4, +2),
                            kPlunge,       Line(-2, -2), Line(-2, +2), kRetract, Rapid(+2, -1)};
constexpr GlyphStep kL[] = {Rapid(+2, -1), kPlunge,  Line(-4, 0),
                            Line(0, +2),   kRetract, Rapid(+2, -1)};
// Straight sides; the middle strokes meet at the centre.
constexpr GlyphStep kM[] = {Rapid(-2, -1), kPlunge,     Line(+4, 0), Line(-2, +1),
                            Line(+2, +1),  Line(-4, 0), kRetract,    Rapid(+2, -1)};
constexpr GlyphStep kN[] = {Rapid(-2, -1), kPlunge,  Line(+4, 0),  Line(-4, +2),
                            Line(+4, 0),   kRetract, Rapid(-2, -1)};
// The outline of the slashed zero, without the slash.
constexpr GlyphStep kO[] = {Rapid(+1, +1), kPlunge,    Line(-2, 0), Cw(-1, -1), Cw(+1, -1),
                            Line(+2, 0),   Cw(+1, +1), Cw(-1, +1),  kRetract,   Rapid(-1, -1)};
constexpr GlyphStep kP[] = {Rapid(-2, -1), kPlunge,     Line(+4, 0), Line(0, +1), Cw(-1, +1),
                            Cw(-1, -1),    Line(0, -1), kRetract,    Rapid(0, +1)};
// O, and a tail from the centre out through the bowl to the foot's right corner.
constexpr GlyphStep kQ[] = {Rapid(+1, +1), kPlunge,      Line(-2, 0), Cw(-1, -1),   Cw(+1, -1),
                            Line(+2, 0),   Cw(+1, +1),   Cw(-1, +1),  kRetract,     Rapid(-1, -1),
                            kPlunge,       Line(-2, +1), kRetract,    Rapid(+2, -1)};
// P, and the leg from the centre to the foot's right corner.
constexpr GlyphStep kR[] = {Rapid(-2, -1), kPlunge,     Line(+4, 0),  Line(0, +1),  Cw(-1, +1),
                            Cw(-1, -1),    Line(0, -1), kRetract,     Rapid(0, +1), kPlunge,
                            Line(-2, +1),  kRetract,    Rapid(+2, -1)};
// Three quarters of the upper circle counter-clockwise, three of the lower one clockwise.
constexpr GlyphStep kS[] = {Rapid(+1, +1), kPlunge,    Ccw(+1, -1), Ccw(-1, -1), Ccw(-1, +1),
                            Cw(-1, +1),    Cw(-1, -1), Cw(+1, -1),  kRetract,    Rapid(+1, +1)};
// Up the stem, then the bar, its left half cut twice.
constexpr GlyphStep kT[] = {Rapid(-2, 0), kPlunge,  Line(+4, 0),  Line(0, -1),
                            Line(0, +2),  kRetract, Rapid(-2, -1)};
constexpr GlyphStep kU[] = {Rapid(+2, -1), kPlunge,     Line(-2, 0), Line(-1, 0), Ccw(-1, +1),
                            Ccw(+1, +1),   Line(+2, 0), Line(+1, 0), kRetract,    Rapid(-2, -1)};
constexpr GlyphStep kV[] = {Rapid(+2, -1), kPlunge,  Line(-4, +1),
                            Line(+4, +1),  kRetract, Rapid(-2, -1)};
// M upside down.
constexpr GlyphStep kW[] = {Rapid(+2, -1), kPlunge,     Line(-4, 0), Line(+2, +1),
                            Line(-2, +1),  Line(+4, 0), kRetract,    Rapid(-2, -1)};
constexpr GlyphStep kX[] = {Rapid(+2, -1), kPlunge,      Line(-4, +2), kRetract,     Rapid(+4, 0),
                            kPlunge,       Line(-4, -2), kRetract,     Rapid(+2, +1)};
// The left arm and the stem, then the right arm, ending at the centre.
constexpr GlyphStep kY[] = {Rapid(+2, -1), kPlunge, Line(-2, +1), Line(-2, 0), kRetract,
                            Rapid(+4, +1), kPlunge, Line(-2, -1), kRetract};
constexpr GlyphStep kZ[] = {Rapid(+2, -1), kPlunge,  Line(0, +2),  Line(-4, -2),
                            Line(0, +2),   kRetract, Rapid(+2, -1)};

// The marks: a bar at mid height as wide as the cell; a diagonal corner to corner;
// and a dot, the smallest closed square the grid allows, one quarter height a side,
// on the foot in the cell's left half, next to the character before it (there is
// no square of the grid centred on the cell).
constexpr GlyphStep kHyphen[] = {Rapid(0, -1), kPlunge, Line(0, +2), kRetract, Rapid(0, -1)};
constexpr GlyphStep kSlash[] = {Rapid(-2, -1), kPlunge, Line(+4, +2), kRetract, Rapid(-2, -1)};
constexpr GlyphStep kDot[] = {Rapid(-2, 0), kPlunge,     Line(0, -1), Line(+1, 0),
                              Line(0, +1),  Line(-1, 0), kRetract,    Rapid(+2, 0)};

// In the order of kGlyphCharacters; the space has no steps.
constexpr CharacterGlyph kGlyphs[] = {
    {kZero}, {kOne}, {kTwo}, {kThree}, {kFour}, {kFive}, {kSix},    {kSeven}, {kEight}, {kNine},
    {kA},    {kB},   {kC},   {kD},     {kE},    {kF},    {kG},      {kH},     {kI},     {kJ},
    {kK},    {kL},   {kM},   {kN},     {kO},    {kP},    {kQ},      {kR},     {kS},     {kT},
    {kU},    {kV},   {kW},   {kX},     {kY},    {kZ},    {kHyphen}, {kSlash}, {kDot},   {}};
static_assert(std::size(kGlyphs) == kGlyphCharacters.size(), "one glyph for every character");

constexpr bool IsArc(GlyphStepKind kind) {
  return kind == Kind::Clockwise || kind == Kind::CounterClockwise;
}
constexpr bool IsStepLength(int quarters) {
  return quarters == 0 || quarters == 1 || quarters == -1 || quarters == 2 || quarters == -2 ||
         quarters == 4 || quarters == -4;
}

// The number of pen-downs of a glyph that keeps the rules in CharacterGlyphs.h, or -1
// for one that breaks them. Checked when this file compiles: the glyph starts and
// ends at the centre out of the work; plunges and retracts alternate, a plunge
// first; the tool moves through the air only when out of the work and cuts only
// when in it, and cuts at least once in every pen-down; steps are 0, 1, 2 or 4
// quarter heights (arcs exactly one each way); and the path stays inside the cell
// (along -1..+1, up -2..+2). Checking the end points suffices for the arcs too: a
// quarter circle of radius Q stays inside the square its two ends span.
constexpr int PenDowns(const CharacterGlyph& glyph) {
  int up = 0;
  int along = 0;
  int pen_downs = 0;
  bool in_work = false;
  bool cut = false;  // the current pen-down has cut
  for (const GlyphStep& step : glyph.steps) {
    switch (step.kind) {
      case Kind::Plunge:
        if (in_work || step.up != 0 || step.along != 0) return -1;
        in_work = true;
        cut = false;
        ++pen_downs;
        break;
      case Kind::Retract:
        if (!in_work || !cut || step.up != 0 || step.along != 0) return -1;
        in_work = false;
        break;
      case Kind::Rapid:
        if (in_work || (step.up == 0 && step.along == 0)) return -1;
        break;
      case Kind::Line:
      case Kind::Clockwise:
      case Kind::CounterClockwise:
        if (!in_work || (step.up == 0 && step.along == 0)) return -1;
        cut = true;
        break;
    }
    if (!IsStepLength(step.up) || !IsStepLength(step.along)) return -1;
    if (IsArc(step.kind) && (step.up * step.up != 1 || step.along * step.along != 1)) return -1;
    up += step.up;
    along += step.along;
    if (up < -2 || up > 2 || along < -1 || along > 1) return -1;
  }
  return in_work || up != 0 || along != 0 ? -1 : pen_downs;
}

constexpr bool EveryGlyphKeepsTheRules() {
  for (std::size_t i = 0; i < std::size(kGlyphs); ++i) {
    const int pen_downs = PenDowns(kGlyphs[i]);
    const char c = kGlyphCharacters[i];
    // A digit is one cut; every other character but the space cuts something.
    if (pen_downs < 0 || (c >= '0' && c <= '9' && pen_downs != 1) ||
        (c == ' ') != (pen_downs == 0)) {
      return false;
    }
  }
  return true;
}
static_assert(EveryGlyphKeepsTheRules(), "a glyph breaks the rules in CharacterGlyphs.h");

}  // namespace

bool HasGlyph(char c) { return kGlyphCharacters.find(c) != std::string_view::npos; }

CharacterGlyph GlyphOf(char c) {
  const std::size_t index = kGlyphCharacters.find(c);
  if (index == std::string_view::npos) {
    throw std::out_of_range("no glyph for character code " +
                            std::to_string(static_cast<int>(static_cast<unsigned char>(c))));
  }
  return kGlyphs[index];
}

}  // namespace serial_engraver
