#include "generator/TextHeight.h"

#include "generator/NumberText.h"

namespace serial_engraver {

std::string ApplyMinimumHeight(std::string_view text_height, Units units) {
  if (LeadingNumber(text_height) < MinimumHeight(units)) {
    return std::string(MinimumHeightText(units));
  }
  return std::string(text_height);
}

double QuarterHeightOf(std::string_view text_height) {
  return RoundHalfEven(LeadingNumber(text_height) / 4.0, 3);
}

}  // namespace serial_engraver
