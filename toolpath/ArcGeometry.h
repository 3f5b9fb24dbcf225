// Where the controller puts the centre of an arc given by its end points and a
// positive radius R: of the two circles of radius R through both ends it takes the
// one on which the arc, swept in the commanded direction, is at most half a turn.
#pragma once

#include <optional>

namespace serial_engraver::toolpath {

struct PlanePoint {
  double x = 0.0;
  double y = 0.0;
};

// How much longer than 2R a chord may be and still count as a half turn: the
// program's numbers are rounded to a few decimals, so a written half circle can
// come out a hair too long. A tenth of a thousandth of an inch.
inline constexpr double kChordTolerance = 0.0001;

// The centre for a clockwise (or else counter-clockwise) arc seen from +Z, or
// nothing when the chord is longer than 2R + kChordTolerance. Expects radius > 0
// and distinct end points.
[[nodiscard]] std::optional<PlanePoint> ArcCentre(PlanePoint from, PlanePoint to, double radius,
                                                  bool clockwise);

}  // namespace serial_engraver::toolpath
