// The text-height rules applied at START: the smallest height and the quarter
// height Q from which every digit dimension follows.
#pragma once

#include <string>
#include <string_view>

#include "generator/JobDefaults.h"

namespace serial_engraver {

// Heights strictly below this (inches) are refused; kMinimumHeightText is how the
// refusal names it.
inline constexpr double kMinimumHeight = 0.04;
inline constexpr std::string_view kMinimumHeightText = ".040";

// The same in millimetres: 1 mm (.040 in is 1.016 mm).
inline constexpr double kMinimumHeightMm = 1.0;
inline constexpr std::string_view kMinimumHeightTextMm = "1.0";

// The smallest height of a job in `units`, and its text.
[[nodiscard]] constexpr double MinimumHeight(Units units) {
  return units == Units::Millimetre ? kMinimumHeightMm : kMinimumHeight;
}
[[nodiscard]] constexpr std::string_view MinimumHeightText(Units units) {
  return units == Units::Millimetre ? kMinimumHeightTextMm : kMinimumHeightText;
}

// True when the leading number of the text is below MinimumHeight(units): ".0399"
// in inches, "0.99" or ".124" in millimetres. START refuses such a height.
[[nodiscard]] bool IsBelowMinimumHeight(std::string_view text_height, Units units = Units::Inch);

// The quarter height Q actually engraved for a text height: RoundHalfEven(T / 4, 3),
// in the job's own unit (a thousandth of an inch or of a millimetre).
// A text with a second full stop ("1.2.") is read by its leading number (1.2).
[[nodiscard]] double QuarterHeightOf(std::string_view text_height);

// The decimals a computed length keeps when it is shown: four in inches, as the
// window has always shown the height used, three in millimetres.
[[nodiscard]] constexpr int ShownDecimals(Units units) {
  return units == Units::Millimetre ? 3 : 4;
}

}  // namespace serial_engraver
