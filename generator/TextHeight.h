// The text-height rules applied at START: the minimum height and the quarter
// height Q from which every digit dimension follows.
#pragma once

#include <string>
#include <string_view>

namespace serial_engraver {

// Heights strictly below this (inches) are raised to kMinimumHeightText.
inline constexpr double kMinimumHeight = 0.04;
inline constexpr std::string_view kMinimumHeightText = ".040";

// ".040" when the leading number of the text is below 0.04, otherwise the text itself.
[[nodiscard]] std::string ApplyMinimumHeight(std::string_view text_height);

// The quarter height Q actually engraved for a text height: RoundHalfEven(T / 4, 3).
// A text with a second full stop ("1.2.") is read by its leading number (1.2).
[[nodiscard]] double QuarterHeightOf(std::string_view text_height);

}  // namespace serial_engraver
