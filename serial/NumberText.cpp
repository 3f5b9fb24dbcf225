#include "serial/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace serial_engraver {

namespace {

// The decimal exponent of value once rounded to 15 significant digits: 2 for 123.4,
// -3 for 0.0012, and 3 for 999.9999999999999 (which rounds up to 1000).
int RoundedExponent(double value) {
  std::array<char, 32> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                          std::chars_format::scientific, 14);
  const std::string_view text(buffer.data(), error == std::errc{} ? end : buffer.data());
  const std::size_t exponent_mark = text.find('e');
  if (exponent_mark == std::string_view::npos) {
    return 0;
  }
  int exponent = 0;
  const std::string_view digits =
      text.substr(text[exponent_mark + 1] == '+' ? exponent_mark + 2 : exponent_mark + 1);
  std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
  return exponent;
}

}  // namespace

std::string FixedText(double value, int decimals, TrailingZeros zeros) {
  decimals = std::max(decimals, 0);
  // The widest double has 309 whole digits; the sign and the point fit in the rest.
  std::string text(static_cast<std::size_t>(decimals) + 320, '\0');
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value,
                                          std::chars_format::fixed, decimals);
  text.resize(error == std::errc{} ? static_cast<std::size_t>(end - text.data()) : 0);
  if (zeros == TrailingZeros::Dropped && text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
      text.pop_back();
    }
  }
  if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) {
    text.erase(0, 1);
  }
  return text;
}

std::string NumberText(double value) {
  if (value == 0.0 || !std::isfinite(value)) {
    return "0";
  }
  // Whole numbers below the limit (plate numbers) have at most 15 digits: written whole.
  if (std::abs(value) < kNumberTextLimit && std::trunc(value) == value) {
    return FixedText(value, 0);
  }
  // 15 significant digits: as many decimals as are left after the whole digits.
  return FixedText(value, 14 - RoundedExponent(value), TrailingZeros::Dropped);
}

double RoundHalfEven(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double scaled = value * scale;
  double whole = std::trunc(scaled);
  const double fraction = scaled - whole;
  if (fraction > 0.5) {
    whole += 1.0;
  } else if (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0) {
    whole += 1.0;
  }
  return whole / scale;
}

double LeadingNumber(std::string_view text) {
  std::size_t length = 0;
  bool point_seen = false;
  bool digit_seen = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digit_seen = true;
    } else if (c == '.' && !point_seen) {
      point_seen = true;
    } else {
      break;
    }
    ++length;
  }
  if (!digit_seen) {
    return 0.0;
  }
  // from_chars reads "1.", ".5" and "007" like strtod does, but without the locale.
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + length, value);
  if (error == std::errc::result_out_of_range) {
    // Too many digits for a double: huge when the whole part is non-zero, else tiny.
    const std::string_view whole = text.substr(0, text.substr(0, length).find('.'));
    return whole.find_first_not_of('0') == std::string_view::npos ? 0.0 : HUGE_VAL;
  }
  return value;
}

}  // namespace serial_engraver
