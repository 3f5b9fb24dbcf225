#include "toolpath/ArcGeometry.h"

#include <cmath>

namespace serial_engraver::toolpath {

std::optional<PlanePoint> ArcCentre(PlanePoint from, PlanePoint to, double radius, bool clockwise) {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double chord = std::hypot(dx, dy);
  const double half = chord / 2.0;
  if (half > radius + kChordTolerance / 2.0) {
    return std::nullopt;
  }
  // Distance from the chord's middle to the centre; a chord within the tolerance
  // of 2R is a half circle, centred on the middle.
  const double offset = half >= radius ? 0.0 : std::sqrt((radius - half) * (radius + half));
  // Walking from start to end, the centre of a short counter-clockwise arc lies to
  // the left of the chord and that of a short clockwise arc to the right.
  const double left_x = -dy / chord;
  const double left_y = dx / chord;
  const double side = clockwise ? -1.0 : 1.0;
  return PlanePoint{from.x + dx / 2.0 + side * offset * left_x,
                    from.y + dy / 2.0 + side * offset * left_y};
}

}  // namespace serial_engraver::toolpath
