// The plate numbers of a job as text, one after the other: counting in decimal
// digits is much cheaper than converting every number, and a job has up to
// 32766 of them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace serial_engraver {

class PlateNumberText {
 public:
  // number is below 10^15. width 0 writes numbers as their value; 2 to 15 pads
  // them with leading zeros to that many digits (a wider number is not cut).
  explicit PlateNumberText(std::uint64_t number, int width = 0);

  // The current number: without leading zeros ("0" for zero), or padded to the width.
  [[nodiscard]] std::string_view Text() const {
    const std::size_t first = leading_digit_ < padded_from_ ? leading_digit_ : padded_from_;
    return {digits_.data() + first, digits_.size() - first};
  }

  // Moves on to the next number.
  void Next();

 private:
  std::array<char, 20> digits_{};  // right-aligned, '0' to the left of the number
  std::size_t leading_digit_ = 0;  // where the number without leading zeros begins
  std::size_t padded_from_ = 0;    // where a number padded to the width begins
};

}  // namespace serial_engraver
