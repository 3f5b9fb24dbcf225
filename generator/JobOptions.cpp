#include "generator/JobOptions.h"

#include "generator/OrientationTable.h"

namespace serial_engraver {

void ApplyOrientation(JobSettings& settings, int orientation) {
  settings.orientation = OrientationRow(orientation).number;
}

void ApplyZDirection(JobSettings& settings, ZDirection direction) {
  settings.zdirection = direction;
}

void ApplyArcCodes(JobSettings& settings, bool swapped) {
  settings.arcs = swapped ? ArcSense::Swapped : ArcSense::Standard;
}

}  // namespace serial_engraver
