#include "generator/PlateBlocks.h"

#include "generator/MoveText.h"

namespace serial_engraver {

PlateBlocks::PlateBlocks(const PreparedJob& job, const JobLayout& layout, std::string_view line_end,
                         const PlateSpelling& spelling)
    : number_open_(spelling.number_open) {
  const std::string eol(line_end);
  std::string safe = SafePositionLines(job, layout, eol, "");
  if (!job.spindle_rpm.empty()) {
    // At the safe height over X0 Y0: the spindle is up to speed before the first cut.
    safe += "M3 S" + job.spindle_rpm + eol + "G4 P" + job.dwell_seconds + eol;
  }
  for (std::size_t digit_count = 1; digit_count < to_first_digit_.size(); ++digit_count) {
    // The same move leads out to the first digit and back from the last one.
    const std::string lead = RapidLine(layout.lead[digit_count]) + eol;
    to_first_digit_[digit_count] = std::string(spelling.number_close) + eol + safe + lead;
    back_to_centre_[digit_count] = lead;
  }
  const std::string advance = RapidLine(layout.advance) + eol;
  for (std::size_t digit = 0; digit < first_digit_.size(); ++digit) {
    first_digit_[digit] = spelling.digits[digit];
    next_digit_[digit] = advance + spelling.digits[digit];
  }
}

void PlateBlocks::Append(LineWriter& out, std::string_view number) const {
  out.Append(number_open_);
  out.Append(number);
  out.Append(to_first_digit_[number.size()]);
  out.Append(first_digit_[static_cast<std::size_t>(number[0] - '0')]);
  for (std::size_t i = 1; i < number.size(); ++i) {
    out.Append(next_digit_[static_cast<std::size_t>(number[i] - '0')]);
  }
  out.Append(back_to_centre_[number.size()]);
}

}  // namespace serial_engraver
