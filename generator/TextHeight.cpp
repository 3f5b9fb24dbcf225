#include "generator/TextHeight.h"

#include "generator/NumberText.h"

namespace serial_engraver {

std::string ApplyMinimumHeight(std::string_view textheight) {
  if (LeadingNumber(textheight) < kMinimumHeight) {
    return std::string(kMinimumHeightText);
  }
  return std::string(textheight);
}

double QuarterHeightOf(std::string_view textheight) {
  return RoundHalfEven(LeadingNumber(textheight) / 4.0, 3);
}

}  // namespace serial_engraver
