/*
 * Turns a toolpath plate into a flat drawing. DrawPlate walks the moves in order and makes each a
 * cut, a travel line, a plunge count or a dot. SweepAngle and BoundsOf give arcs their signed turn
 * and full extent. Between moves it keeps whether the last one cut, which joins cuts into one
 * stroke, and whether it plunged, so a plunge then a retract is a dot.
 */
#include "preview/PlateDrawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace serial_engraver::preview {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// An angle brought into (0, 2 pi].
double PositiveTurn(double angle) {
  // fmod keeps the sign of angle: -pi/2 stays -pi/2 and becomes 3 pi/2; 0 becomes 2 pi, so an arc
  // ending where it starts sweeps a full turn.
  double turn = std::fmod(angle, kTwoPi);
  if (turn <= 0.0) {
    turn += kTwoPi;
  }
  return turn;
}

Point2 Flat(const toolpath::Point3& point) { return {point.x, point.y}; }

// An exact comparison: any change of X or Y, however small, is a move in the plane.
bool MovesInPlane(const toolpath::Move& move) {
  return move.from.x != move.to.x || move.from.y != move.to.y;
}

Segment SegmentOf(const toolpath::Move& move) {
  Segment segment;
  segment.from = Flat(move.from);
  segment.to = Flat(move.to);
  segment.line = move.line;
  switch (move.kind) {
    case toolpath::MoveKind::ClockwiseArc:
      segment.kind = SegmentKind::ClockwiseArc;
      break;
    case toolpath::MoveKind::CounterClockwiseArc:
      segment.kind = SegmentKind::CounterClockwiseArc;
      break;
    case toolpath::MoveKind::Rapid:
    case toolpath::MoveKind::Feed:
      segment.kind = SegmentKind::Line;
      break;
  }
  if (IsArc(segment) && move.centre) {
    segment.centre = Flat(*move.centre);
    segment.radius = move.radius;
  }
  return segment;
}

}  // namespace

double SweepAngle(const Segment& segment) {
  if (!IsArc(segment)) {
    return 0.0;
  }
  const double start =
      std::atan2(segment.from.y - segment.centre.y, segment.from.x - segment.centre.x);
  const double end = std::atan2(segment.to.y - segment.centre.y, segment.to.x - segment.centre.x);
  // Counter-clockwise is positive, clockwise negative. From angle 0 to pi/2, a counter-clockwise
  // arc sweeps pi/2 and a clockwise one -3 pi/2.
  return segment.kind == SegmentKind::CounterClockwiseArc ? PositiveTurn(end - start)
                                                          : -PositiveTurn(start - end);
}

void Box::Add(Point2 point) {
  min_x = std::min(min_x, point.x);
  min_y = std::min(min_y, point.y);
  max_x = std::max(max_x, point.x);
  max_y = std::max(max_y, point.y);
}

void Box::Add(const Box& other) {
  if (!other.Empty()) {
    Add(Point2{other.min_x, other.min_y});
    Add(Point2{other.max_x, other.max_y});
  }
}

Box BoundsOf(const Segment& segment) {
  Box box;
  box.Add(segment.from);
  box.Add(segment.to);
  if (!IsArc(segment)) {
    return box;
  }
  const double start =
      std::atan2(segment.from.y - segment.centre.y, segment.from.x - segment.centre.x);
  const double sweep = SweepAngle(segment);
  // Each axis direction the arc passes adds its extreme point. For a counter-clockwise quarter
  // from (r, 0) to (0, r) about the origin, pi/2 is reached after pi/2, within the sweep, so (0,
  // r) is added. Direction 0 is reached only after 2 pi, so it is not.
  for (int quarter = 0; quarter < 4; ++quarter) {
    const double direction = quarter * std::numbers::pi / 2.0;
    // How far the arc turns from its start to reach this direction.
    const double reached =
        sweep > 0.0 ? PositiveTurn(direction - start) : -PositiveTurn(start - direction);
    if (std::abs(reached) <= std::abs(sweep) + 1e-12) {
      // Exact points on the axes through the centre, free of cos/sin rounding.
      const double dx = quarter == 0 ? 1.0 : (quarter == 2 ? -1.0 : 0.0);
      const double dy = quarter == 1 ? 1.0 : (quarter == 3 ? -1.0 : 0.0);
      box.Add(
          Point2{segment.centre.x + dx * segment.radius, segment.centre.y + dy * segment.radius});
    }
  }
  return box;
}

PlateDrawing DrawPlate(const toolpath::Plate& plate, int into_work) {
  // With into_work negative the work lies below Z 0, otherwise above it; a point at Z 0 is never
  // in the work.
  const double sign = into_work < 0 ? -1.0 : 1.0;
  const auto in_work = [sign](const toolpath::Point3& point) { return point.z * sign > 0.0; };

  PlateDrawing drawing;
  bool pen_down = false;  // the last move cut, so a cut that follows continues its stroke
  bool plunged = false;   // the last move went into the work along Z alone
  for (const toolpath::Move& move : plate.moves) {
    const bool in_plane = MovesInPlane(move);
    if (!in_plane) {
      // A Z-only move deeper that ends in the work is a plunge. A Z-only move out of the work
      // right after a plunge leaves a dot at that X Y. Every Z-only move ends the current stroke.
      const bool into = move.to.z * sign > move.from.z * sign && in_work(move.to);
      if (into) {
        ++drawing.plunges;
      } else if (plunged && !in_work(move.to)) {
        drawing.dots.push_back(Flat(move.to));
        drawing.engraved.Add(Flat(move.to));
      }
      plunged = into;
      pen_down = false;
      continue;
    }
    // An in-plane move between a plunge and its retract means the retract leaves no dot.
    plunged = false;
    const bool cuts =
        move.kind != toolpath::MoveKind::Rapid && in_work(move.from) && in_work(move.to);
    if (!cuts) {
      drawing.rapids.push_back(Travel{Flat(move.from), Flat(move.to), move.line});
      drawing.travel.Add(Flat(move.from));
      drawing.travel.Add(Flat(move.to));
      pen_down = false;
      continue;
    }
    if (!pen_down) {
      drawing.strokes.emplace_back();
      // A stroke's depth is the Z where its first segment starts.
      drawing.strokes.back().depth = move.from.z;
    }
    const Segment segment = SegmentOf(move);
    drawing.strokes.back().segments.push_back(segment);
    drawing.engraved.Add(BoundsOf(segment));
    pen_down = true;
  }
  return drawing;
}

}  // namespace serial_engraver::preview
