#include "generator/NumericText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace serial_engraver {

std::string NumberText(double x) {
  if (x == 0.0 || !std::isfinite(x)) {
    return "0";
  }
  // Whole numbers below the limit (plate numbers) have at most 15 digits: write them as integers.
  if (std::abs(x) < kNumberTextLimit && std::trunc(x) == x) {
    std::array<char, 24> digits{};
    const auto [last, error] =
        std::to_chars(digits.data(), digits.data() + digits.size(), static_cast<long long>(x));
    return std::string(digits.data(), error == std::errc{} ? last : digits.data());
  }
  // Scientific form with 15 significant digits gives the correctly rounded digits
  // and the decimal exponent; the plain form is laid out from those.
  std::array<char, 64> buffer{};
  const auto [end, ec] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::scientific, 14);
  if (ec != std::errc{}) {
    return "0";
  }
  const std::string_view sci(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
  const bool negative = sci.front() == '-';
  const std::size_t mantissa_start = negative ? 1 : 0;
  const std::size_t e_pos = sci.find('e');
  std::string digits;
  for (std::size_t i = mantissa_start; i < e_pos; ++i) {
    if (sci[i] != '.') {
      digits.push_back(sci[i]);
    }
  }
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
  }
  const int exponent = std::atoi(std::string(sci.substr(e_pos + 1)).c_str());

  std::string text = negative ? "-" : "";
  const int digit_count = static_cast<int>(digits.size());
  if (exponent < 0) {
    text += "0.";
    text.append(static_cast<std::size_t>(-exponent - 1), '0');
    text += digits;
  } else if (exponent + 1 >= digit_count) {
    text += digits;
    text.append(static_cast<std::size_t>(exponent + 1 - digit_count), '0');
  } else {
    const auto integer_digits = static_cast<std::size_t>(exponent + 1);
    text += digits.substr(0, integer_digits);
    text += '.';
    text += digits.substr(integer_digits);
  }
  return text;
}

double RoundHalfEven(double x, int n) {
  const double scale = std::pow(10.0, n);
  const double y = x * scale;
  double w = std::trunc(y);
  const double f = y - w;
  if (f > 0.5) {
    w += 1.0;
  } else if (f == 0.5 && std::fmod(w, 2.0) != 0.0) {
    w += 1.0;
  }
  return w / scale;
}

double LeadingNumber(std::string_view s) {
  std::size_t length = 0;
  bool point_seen = false;
  bool digit_seen = false;
  for (const char c : s) {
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
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + length, value);
  if (ec == std::errc::result_out_of_range) {
    // Too many digits for a double: huge when the whole part is non-zero, else tiny.
    const std::string_view whole = s.substr(0, s.substr(0, length).find('.'));
    return whole.find_first_not_of('0') == std::string_view::npos ? 0.0 : HUGE_VAL;
  }
  return value;
}

}  // namespace serial_engraver
