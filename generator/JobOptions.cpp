#include "generator/JobOptions.h"

#include "generator/OrientationTable.h"

namespace serial_engraver {

void ApplyOrientation(JobSettings& settings, int orientation) {
  const Orientation& row = OrientationRow(orientation);
  settings.orientation = row.number;
  settings.readaxis = std::string(1, row.along.Letter());
  // The first digit lies against the reading direction from the number's centre.
  settings.stepsign = row.along.sign > 0 ? "+" : "-";
  settings.leadsign = row.along.sign > 0 ? "-" : "+";
}

void ApplyZDirection(JobSettings& settings, ZDirection direction) {
  const bool plus_into_work = direction == ZDirection::Plus;
  settings.safesign = plus_into_work ? "-" : "+";
  settings.plungesign = plus_into_work ? "+" : "-";
  settings.retractsign = plus_into_work ? "-" : "+";
}

void ApplyArcCodes(JobSettings& settings, bool swapped) {
  settings.arccode = swapped ? "3" : "2";
  settings.otherarccode = swapped ? "2" : "3";
}

}  // namespace serial_engraver
