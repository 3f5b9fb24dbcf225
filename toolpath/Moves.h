// What reading a program gives back: every move the controller would make, the
// sub-program calls that made them, and the moves split into plates at each M0.
// Plain data, so the tests and the 2-D preview read the same thing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace serial_engraver::toolpath {

// G0, G1, G2 and G3. Arcs lie in the X-Y plane; clockwise is as seen from +Z
// with X to the right and Y up.
enum class MoveKind { Rapid, Feed, ClockwiseArc, CounterClockwiseArc };

// The unit of every length the program gives: inches (G20, and with no units word)
// or millimetres (G21). The reader keeps the program's own unit: it converts nothing.
enum class LengthUnit { Inch, Millimetre };

// A machine position in the program's unit.
struct Point3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  friend bool operator==(const Point3&, const Point3&) = default;
};

// The work offset a move was made in: G54 (where a controller starts) to G59,
// then G59.1 to G59.3.
enum class WorkOffset : std::uint8_t { G54, G55, G56, G57, G58, G59, G59_1, G59_2, G59_3 };

// Marks a move or call made by the main program rather than inside a call.
inline constexpr int kMainProgram = -1;

struct Move {
  MoveKind kind = MoveKind::Rapid;
  Point3 from;
  Point3 to;
  // Arcs only: the centre (at the start's Z) and the radius from the R word.
  std::optional<Point3> centre;
  double radius = 0.0;
  // The feed rate in force (the program's unit per minute); 0 until an F word was read.
  double feed = 0.0;
  // 1-based line in the file of the block that made the move.
  int line = 0;
  // The work offset in force: from, to and centre are in its coordinates.
  WorkOffset offset = WorkOffset::G54;
  // Index into Toolpath::calls of the innermost call running when the move was
  // made, or kMainProgram.
  int call = kMainProgram;
};

[[nodiscard]] inline bool IsArc(const Move& move) {
  return move.kind == MoveKind::ClockwiseArc || move.kind == MoveKind::CounterClockwiseArc;
}

// One call, M98 P or "o<n> call": where it was made and where its M99 or
// endsub brought the tool back.
struct Call {
  int line = 0;               // line of the calling block
  int program = 0;            // the O number called (P word), or the o number
  int parent = kMainProgram;  // index of the call it was made from
  Point3 from;                // position when the call was made
  // Position when its M99 ran; empty when the program ended inside the call.
  std::optional<Point3> returned_to;
  int return_line = 0;  // line of that M99 or endsub, 0 without one
};

// A "(MSG, text)" comment the controller showed the operator as it ran.
struct Message {
  int line = 0;
  std::string text;
};

// The moves between two stops, in the order they run.
struct Plate {
  std::vector<Move> moves;
  Point3 start;  // position when the segment began
  Point3 end;    // position at the stop (or program end) that closed it
  // Line of the M0 that closed it; for the last segment the line of the M30 (or M2).
  int end_line = 0;
};

struct Toolpath {
  // The program cut at every M0: the moves before the first M0 (the header's
  // rapid to the safe height), then plates[k - 1] for the moves from the k-th M0
  // to the next one, that is plate k of a job, then the moves from the last M0 to
  // M30 (empty in a finished job). Without any M0 everything is in
  // before_first_stop and the others are empty.
  Plate before_first_stop;
  std::vector<Plate> plates;
  Plate after_last_stop;
  // Every call in the order made; Move::call and Call::parent index into it.
  std::vector<Call> calls;
  // Every message shown, in the order shown.
  std::vector<Message> messages;
  // The feed rate in force at the end; 0 when the program has no F word.
  double feed = 0.0;
  // Position at M30, and the work offset then in force.
  Point3 end;
  WorkOffset end_offset = WorkOffset::G54;
  // The unit of every length above: G21 before the first move makes it millimetres.
  LengthUnit unit = LengthUnit::Inch;
};

}  // namespace serial_engraver::toolpath
