// The window fonts, named as the operator's other shop-floor tools name them. When a
// named family is missing (as it is on most Linux systems), the nearest sans family
// that is installed stands in for it. Sizes are points at 96 dots per inch, set as
// pixels so that the captions fit their fixed-size controls on any screen.
#pragma once

#include <QFont>
#include <QString>

namespace serial_engraver {

// The family, or the nearest installed sans family, at `points` (at 96 dpi).
[[nodiscard]] QFont ClassicFont(const QString& family, double points, bool bold = false);

// The pixel size of a point size at 96 dots per inch: 12 pt is 16 px.
[[nodiscard]] int PixelsAt96Dpi(double points);

}  // namespace serial_engraver
