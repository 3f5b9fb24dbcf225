// The numeric rules through which every computed value of the program passes:
// text to number (LeadingNumber), rounding (RoundHalfEven) and number to text
// (NumberText), and the one number-to-text formatter (FixedText) that NumberText,
// the preview's picture and captions and the toolpath reader's messages all use.
// None of them depends on the process locale.
#pragma once

#include <string>
#include <string_view>

namespace serial_engraver {

// Magnitudes from here on have no plain form with at most 15 significant digits.
inline constexpr double kNumberTextLimit = 1e15;

enum class TrailingZeros {
  Kept,     // FixedText(0.5, 3) is "0.500"
  Dropped,  // FixedText(0.5, 3, TrailingZeros::Dropped) is "0.5"; 2.0 gives "2"
};

// value rounded to `decimals` digits after the point (an exact half to the even
// neighbour) in plain decimal notation with "." as the point. A value that rounds
// to zero has no sign ("0.000", never "-0.000"); infinities and NaN give "inf",
// "-inf" and "nan".
[[nodiscard]] std::string FixedText(double value, int decimals,
                                    TrailingZeros zeros = TrailingZeros::Kept);

// Rounds to 15 significant digits and writes plain decimal notation: "." as the
// point, no sign for positives, "0" before the point below 1, no trailing zeros,
// "0" for zero. Only magnitudes below kNumberTextLimit are supported.
[[nodiscard]] std::string NumberText(double value);

// Rounds value (never negative here) to `decimals` decimals, an exact half going to
// the even neighbour. The half test is made on the double value * 10^decimals, so
// 0.0125 gives 0.012.
[[nodiscard]] double RoundHalfEven(double value, int decimals);

// The value of the longest leading part of text made of digits with at most one ".".
// A leading part without any digit ("", ".", "...") gives 0; "1.2." gives 1.2.
[[nodiscard]] double LeadingNumber(std::string_view text);

}  // namespace serial_engraver
