// How the dots of a plate's Data Matrix are spelled: one plunge at the centre
// of each dark module to the dots' depth, from the safe height and back to it,
// over X and Y only at the safe height.
#pragma once

#include <span>
#include <string_view>

#include "generator/CodeLayout.h"
#include "generator/LineWriter.h"

namespace serial_engraver {

// The absolute Z words of the dots: the bottom of a dot ("Z-0.008") and the safe
// height ("Z+.050"), as the file prints them.
struct DotHeights {
  std::string_view bottom;
  std::string_view safe;
};

// A drilling cycle, for controllers that have one: "G90 G98 G81 X.. Y.. Z-0.008
// R+.050" at the first dot (back to the safe height, where the cycle starts,
// after every dot), "X.. Y.." at each other, then "G80". Positions to `decimals`.
void AppendDrillingCycle(LineWriter& out, std::span<const PlanePosition> dots,
                         const DotHeights& heights, int decimals);

// Plain moves, for controllers without cycles: "G90 G0 X.. Y..", "G90 G1 Z-0.008",
// "G90 G0 Z+.050" for each dot.
void AppendPlainDots(LineWriter& out, std::span<const PlanePosition> dots,
                     const DotHeights& heights, int decimals);

}  // namespace serial_engraver
