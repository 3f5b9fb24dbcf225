#include "generator/PlateBlocks.h"

#include "generator/MoveText.h"

namespace serial_engraver {

PlateBlocks::PlateBlocks(const PreparedJob& job, const JobLayout& layout, std::string_view line_end,
                         const PlateSpelling& spelling)
    : number_open_(spelling.number_open) {
  const std::string eol(line_end);
  const std::string safe = SafePositionLine(job, layout);
  for (std::size_t digits = 1; digits < opening_.size(); ++digits) {
    const std::string lead = RapidLine(layout.lead[digits]) + eol;
    opening_[digits] = std::string(spelling.number_close) + eol + safe + eol + lead;
    closing_[digits] = lead;
  }
  const std::string advance = RapidLine(layout.advance) + eol;
  for (std::size_t digit = 0; digit < first_.size(); ++digit) {
    first_[digit] = spelling.digits[digit];
    next_[digit] = advance + spelling.digits[digit];
  }
}

void PlateBlocks::Append(LineWriter& out, std::string_view number) const {
  out.Append(number_open_);
  out.Append(number);
  out.Append(opening_[number.size()]);
  out.Append(first_[static_cast<std::size_t>(number[0] - '0')]);
  for (std::size_t i = 1; i < number.size(); ++i) {
    out.Append(next_[static_cast<std::size_t>(number[i] - '0')]);
  }
  out.Append(closing_[number.size()]);
}

}  // namespace serial_engraver
