/*
 * Spells the dots of a plate's code, either as one canned drilling cycle or as three plain moves
 * per dot, using absolute positions and Z words that are already spelled.
 */
#include "generator/CodeSpelling.h"

#include <string>

#include "serial/NumberText.h"

namespace serial_engraver {
namespace {

std::string PositionWords(const PlanePosition& dot, int decimals) {
  return "X" + FixedText(dot.x, decimals, TrailingZeros::Dropped) + " Y" +
         FixedText(dot.y, decimals, TrailingZeros::Dropped);
}

}  // namespace

void AppendDrillingCycle(LineWriter& out, std::span<const PlanePosition> dots,
                         const DotHeights& heights, int decimals) {
  // With no dots, nothing is written, not even G80.
  if (dots.empty()) {
    return;
  }
  // R is the safe height too: G98 and G99 would both come back to it.
  out.Line("G90 G98 G81 ", PositionWords(dots.front(), decimals), " ", heights.bottom, " R",
           heights.safe.substr(1));
  // The cycle is modal, so each later dot needs only its position.
  for (const PlanePosition& dot : dots.subspan(1)) {
    out.Line(PositionWords(dot, decimals));
  }
  out.Line("G80");
}

void AppendPlainDots(LineWriter& out, std::span<const PlanePosition> dots,
                     const DotHeights& heights, int decimals) {
  for (const PlanePosition& dot : dots) {
    out.Line("G90 G0 ", PositionWords(dot, decimals));
    out.Line("G90 G1 ", heights.bottom);
    out.Line("G90 G0 ", heights.safe);
  }
}

}  // namespace serial_engraver
