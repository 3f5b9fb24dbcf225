/*
 * Picks the inch or millimetre list for depth, safe Z and feed rate, and writes each option choice
 * into its JobSettings field. A change of unit resets that unit's lengths to its defaults.
 */
#include "generator/JobOptions.h"

#include "generator/OrientationTable.h"

namespace serial_engraver {

std::span<const std::string_view> DepthItems(Units units) {
  if (units == Units::Millimetre) {
    return kDepthItemsMm;
  }
  return kDepthItems;
}

std::span<const std::string_view> SafeZItems(Units units) {
  if (units == Units::Millimetre) {
    return kSafeZItemsMm;
  }
  return kSafeZItems;
}

std::span<const std::string_view> FeedRateItems(Units units) {
  if (units == Units::Millimetre) {
    return kFeedRateItemsMm;
  }
  return kFeedRateItems;
}

void ApplyUnits(JobSettings& settings, Units units) {
  const UnitDefaults& defaults = DefaultsFor(units);
  settings.units = units;
  settings.text_height = defaults.text_height;
  settings.depth = defaults.depth;
  settings.safe_z = defaults.safe_z;
  settings.feed_rate = defaults.feed_rate;
  // These are cleared rather than converted. Empty park fields leave the tool over X0 Y0 at the
  // safe height, so no coordinate typed in the other unit is used.
  settings.park_x.clear();
  settings.park_y.clear();
  settings.park_z.clear();
}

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
