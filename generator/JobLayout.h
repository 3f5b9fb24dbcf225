// What is cut and where, in machine terms, for every controller profile: the
// strokes of the ten digits and of every other character the job engraves, in the
// job's orientation and Z direction, and the moves that place each character. Incremental moves only; the writers
// decide how each one is spelled. Nothing here knows about G-code words.
#pragma once

#include <array>
#include <vector>

#include "generator/CharacterGlyphs.h"
#include "generator/OrientationTable.h"
#include "generator/PreparedJob.h"

namespace serial_engraver {

// One component of an incremental move: along one machine axis, by a signed
// distance (sign +1 or -1 times the dimension's value).
struct AxisStep {
  MachineAxis axis = MachineAxis::X;
  int sign = +1;
  const Dimension* distance = nullptr;  // points into the PreparedJob
};

enum class StrokeKind {
  Rapid,    // through the air at the safe height
  Line,     // cutting, straight
  Arc,      // cutting, a quarter circle of radius Q
  Plunge,   // from the safe height into the work
  Retract,  // from the work back to the safe height
};

// The sense of an arc as seen from +Z with X to the right and Y up.
enum class Turn { Clockwise, CounterClockwise };

struct Stroke {
  StrokeKind kind = StrokeKind::Rapid;
  // One or two components, the glyph's "up" component first; Plunge and Retract
  // have one Z component.
  std::array<AxisStep, 2> steps{};
  int stepcount = 0;
  Turn turn = Turn::Clockwise;  // arcs only
};

struct JobLayout {
  // By character ('0' to '9' always, and the job's other characters): from its
  // centre back to its centre, tool out of the work at both ends. A space has none.
  std::array<std::vector<Stroke>, 128> glyphs;
  // The machine axis of the reading direction, and the sign of a step along it.
  AxisStep advance;  // from one digit's centre to the next one's: 4 Q along
  // lead[L]: from the plate's centre (X0 Y0) to the first of L characters, against
  // the reading direction; the same move brings the tool back from the last one.
  std::array<AxisStep, kMaxSerialLength + 1> lead;
  // The Z of the safe height, with its sign: always out of the work.
  int safesign = -1;
};

// What cuts glyph from its centre back to its centre in the job's orientation and Z
// direction, one stroke per step: a glyph of several pen-downs gives a plunge and a
// retract for each, with rapids between them at the safe height. The strokes point
// into job, which must outlive them.
[[nodiscard]] std::vector<Stroke> LayOutGlyph(const PreparedJob& job, const CharacterGlyph& glyph);

// Whether the program has strokes for character c: every character of the
// glyph table (CharacterGlyphs.h), the space included.
[[nodiscard]] bool CanLayOut(char c);

// The layout points into job, which must outlive it.
[[nodiscard]] JobLayout LayOutJob(const PreparedJob& job);

}  // namespace serial_engraver
