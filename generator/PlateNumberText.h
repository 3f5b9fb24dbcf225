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
  // number is below 10^15.
  explicit PlateNumberText(std::uint64_t number);

  // The current number without leading zeros ("0" for zero).
  [[nodiscard]] std::string_view Text() const {
    return {digits_.data() + first_, digits_.size() - first_};
  }

  // Moves on to the next number.
  void Next();

 private:
  std::array<char, 20> digits_{};  // right-aligned
  std::size_t first_ = 0;
};

}  // namespace serial_engraver
