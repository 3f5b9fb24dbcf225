/*
 * Sets the minimum text height and derives the plunge distance and the three glyph sizes from the
 * job settings, storing them as number texts.
 */
#include "generator/Dimensions.h"

#include "generator/NumericText.h"

namespace serial_engraver {

std::string ApplyMinimumHeight(std::string_view textheight) {
  // A height below the minimum is replaced by the minimum's own text, not by a reformatted number.
  if (LeadingNumber(textheight) < kMinimumHeight) {
    return std::string(kMinimumHeightText);
  }
  return std::string(textheight);
}

double QuarterHeightOf(std::string_view textheight) {
  // The quarter height is rounded to three places, so the derived full height can differ from the
  // one typed: 0.125 gives a quarter of 0.031 and a full height of 0.124.
  return RoundHalfEven(LeadingNumber(textheight) / 4.0, 3);
}

std::string DeriveDimensions(JobSettings& settings) {
  // The plunge distance covers the safe height plus the depth, because glyphs plunge from the safe
  // height to the bottom in a single incremental move.
  settings.plungedistance = NumberText(LeadingNumber(settings.depth) + LeadingNumber(settings.zsafe));
  const double quarter = QuarterHeightOf(settings.textheight);
  const double half = 2.0 * quarter;
  const double full = 4.0 * quarter;
  settings.fullheight = NumberText(full);
  settings.halfheight = NumberText(half);
  settings.quarterheight = NumberText(quarter);
  return NumberText(RoundHalfEven(full, 4));
}

}  // namespace serial_engraver
