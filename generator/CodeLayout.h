// Where one plate's text and code lie, in machine terms: the text's centre and
// the centre of every dark module, in the job's orientation, the text and the
// code with its quiet zone centred together on X0 Y0. Positions only; the
// writers decide how each is spelled.
#pragma once

#include <cstddef>
#include <vector>

#include "datamatrix/CodeMatrix.h"
#include "generator/FixtureLayout.h"
#include "generator/PreparedJob.h"

namespace serial_engraver {

struct PlanePosition {
  double x = 0.0;
  double y = 0.0;
};

struct CodeLayout {
  PlanePosition text_centre;
  // The dark modules' centres, row by row, every other row backwards, so that
  // the tool goes to the next dot nearby.
  std::vector<PlanePosition> dots;
};

// The layout of a plate whose text has text_length characters, beside symbol.
// Expects job.code.
[[nodiscard]] CodeLayout LayOutCode(const PreparedJob& job, std::size_t text_length,
                                    const datamatrix::CodeMatrix& symbol);

// The room a part needs in a fixture when a code of `rows` modules a side (the
// largest of the job's) stands beside its text: both extents side by side, the
// code's quiet zone included, with the text's margin, along X and Y. Expects job.code.
[[nodiscard]] TextRoom RoomOfPart(const PreparedJob& job, int rows);

}  // namespace serial_engraver
