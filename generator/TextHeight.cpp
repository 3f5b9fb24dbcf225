#include "generator/TextHeight.h"

#include "generator/NumberText.h"

namespace serial_engraver {

std::string ApplyMinimumHeight(std::string_view text_height) {
  if (LeadingNumber(text_height) < kMinimumHeight) {
    return std::string(kMinimumHeightText);
  }
  return std::string(text_height);
}

double QuarterHeightOf(std::string_view text_height) {
  return RoundHalfEven(LeadingNumber(text_height) / 4.0, 3);
}

}  // namespace serial_engraver
