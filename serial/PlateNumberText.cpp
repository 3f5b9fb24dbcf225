#include "serial/PlateNumberText.h"

namespace serial_engraver {

PlateNumberText::PlateNumberText(std::uint64_t number, int width) {
  leading_digit_ = digits_.size();
  padded_from_ = width > 0 && static_cast<std::size_t>(width) < digits_.size()
                     ? digits_.size() - static_cast<std::size_t>(width)
                     : digits_.size();
  digits_.fill('0');
  do {
    digits_[--leading_digit_] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
}

void PlateNumberText::Next() {
  std::size_t i = digits_.size();
  while (i > 0) {
    --i;
    if (digits_[i] != '9') {
      ++digits_[i];
      break;
    }
    digits_[i] = '0';
  }
  // 99 became 00: the carry opens a new leading digit (the limits keep it in range).
  if (i < leading_digit_) {
    leading_digit_ = i;
  }
}

}  // namespace serial_engraver
