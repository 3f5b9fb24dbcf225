/*
 * Reads a text height by its leading number, checks it against the unit's minimum, and derives the
 * quarter height rounded to three decimals.
 */
#include "generator/TextHeight.h"

#include "serial/NumberText.h"

namespace serial_engraver {

bool IsBelowMinimumHeight(std::string_view text_height, Units units) {
  return LeadingNumber(text_height) < MinimumHeight(units);
}

double QuarterHeightOf(std::string_view text_height) {
  return RoundHalfEven(LeadingNumber(text_height) / 4.0, 3);
}

}  // namespace serial_engraver
