// The eleven pictures of the main window, drawn in black on white at 150 x 75
// pixels: the eight text orientations, the two Z directions, and the fixed
// picture that shows a number centred on X0 Y0.
#pragma once

#include <QPixmap>
#include <QSize>

#include "generator/JobOptions.h"

namespace serial_engraver {

inline constexpr QSize kIllustrationSize{150, 75};

// Orientation n (1 to 8): two axes meeting at a corner marked 0; the vertical axis
// is the direction in which the digits stand up, the horizontal one the reading
// direction, each with its letter and the sign of its far end; "1234" stands on
// the horizontal axis. Everything lies in the left 125 pixels, which is what the
// orientation picture box shows.
[[nodiscard]] QPixmap OrientationIllustration(int orientation);

// An engraving tool pointing down at the work, and a scale from 0 to the sign of Z
// that moves into the material.
[[nodiscard]] QPixmap ZIllustration(ZDirection direction);

// The digits 1 2 3 4 over a bracket, with the centre between 2 and 3 marked as
// x = y = 0: every number is centred on the work zero.
[[nodiscard]] QPixmap XYZeroIllustration();

}  // namespace serial_engraver
