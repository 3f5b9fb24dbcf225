// One plate's toolpath as a flat drawing seen from +Z (X to the right, Y up, as on
// the machine): the engraved strokes, the rapid travel in the X-Y plane and the
// bounds of both. Made from the moves the toolpath reader ran, not from the glyph
// table, so a wrong orientation or arc code shows exactly as the machine would cut.
// Standard library only: the window and the command line draw the same thing.
#pragma once

#include <limits>
#include <vector>

#include "toolpath/Moves.h"

namespace serial_engraver::preview {

// A point in the X-Y plane, in inches.
struct Point2 {
  double x = 0.0;
  double y = 0.0;

  friend bool operator==(const Point2&, const Point2&) = default;
};

enum class SegmentKind { Line, ClockwiseArc, CounterClockwiseArc };

// One cutting move projected on the X-Y plane.
struct Segment {
  SegmentKind kind = SegmentKind::Line;
  Point2 from;
  Point2 to;
  Point2 centre;        // arcs only
  double radius = 0.0;  // arcs only
  int line = 0;         // line of the program block that made the move
};

[[nodiscard]] inline bool IsArc(const Segment& segment) {
  return segment.kind != SegmentKind::Line;
}

// The turn an arc makes from its start to its end about its centre, in radians:
// positive counter-clockwise seen from +Z, negative clockwise; never zero for an
// arc (a full turn when the ends meet). 0 for a line.
[[nodiscard]] double SweepAngle(const Segment& segment);

// One pen-down: the cutting moves from a plunge to the next retract, each starting
// where the one before ended.
struct Stroke {
  std::vector<Segment> segments;
  double depth = 0.0;  // Z of the cut (of its first move)
};

// A move across the plane that does not cut: a rapid, or a feed move that stays
// out of the work.
struct Travel {
  Point2 from;
  Point2 to;
  int line = 0;
};

// An axis-aligned box in inches; empty until a point is added.
struct Box {
  double min_x = std::numeric_limits<double>::infinity();
  double min_y = std::numeric_limits<double>::infinity();
  double max_x = -std::numeric_limits<double>::infinity();
  double max_y = -std::numeric_limits<double>::infinity();

  [[nodiscard]] bool Empty() const { return min_x > max_x || min_y > max_y; }
  [[nodiscard]] double Width() const { return Empty() ? 0.0 : max_x - min_x; }
  [[nodiscard]] double Height() const { return Empty() ? 0.0 : max_y - min_y; }
  void Add(Point2 point);
  void Add(const Box& other);
};

// The box a segment sweeps: its ends and, for an arc, the points where it crosses
// the directions +X, +Y, -X and -Y from its centre.
[[nodiscard]] Box BoundsOf(const Segment& segment);

struct PlateDrawing {
  std::vector<Stroke> strokes;
  std::vector<Travel> rapids;
  Box engraved;     // the tool centre's path while cutting, and the dots
  Box travel;       // the rapids
  int plunges = 0;  // moves along Z into the work
  // Plunges that leave the work again without cutting in the plane: a Data
  // Matrix's dots, where each is milled.
  std::vector<Point2> dots;
};

// Draws one plate's moves. into_work is the sign of Z that moves into the work
// (+1 or -1); the work surface is Z0. A cutting move (G1, G2, G3) that moves in the
// plane below the surface is engraved; consecutive ones form one stroke, which
// ends at any rapid or any move along Z only. A plunge followed by the way out,
// with no cut between, is a dot. Everything else that moves in the plane is travel.
[[nodiscard]] PlateDrawing DrawPlate(const toolpath::Plate& plate, int into_work);

}  // namespace serial_engraver::preview
