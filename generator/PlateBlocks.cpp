#include "generator/PlateBlocks.h"

#include "generator/MoveText.h"

namespace serial_engraver {

PlateBlocks::PlateBlocks(const PreparedJob& job, const JobLayout& layout, std::string_view line_end,
                         const PlateSpelling& spelling)
    : number_open_(spelling.number_open) {
  if (job.code) {
    code_.emplace(job, layout.safesign);
  }
  const std::string eol(line_end);
  std::string safe = SafePositionLines(job, layout, eol, "");
  if (!job.spindle_rpm.empty()) {
    // At the safe height over X0 Y0: the spindle is up to speed before the first cut.
    safe += "M3 S" + job.spindle_rpm + eol + "G4 P" + job.dwell_seconds + eol;
  }
  to_safe_ = std::string(spelling.number_close) + eol + safe;
  for (std::size_t length = 1; length < to_first_.size(); ++length) {
    // The same move leads out to the first character and back from the last one.
    const std::string lead = RapidLine(layout.lead[length]) + eol;
    to_first_[length] = std::string(spelling.number_close) + eol + safe + lead;
    back_to_centre_[length] = lead;
  }
  const std::string advance = RapidLine(layout.advance) + eol;
  for (std::size_t c = 0; c < first_.size(); ++c) {
    first_[c] = spelling.characters[c];
    next_[c] = advance + spelling.characters[c];
  }
}

void PlateBlocks::Append(LineWriter& out, std::string_view text) const {
  const auto index = [](char c) { return static_cast<std::size_t>(static_cast<unsigned char>(c) & 0x7f); };
  out.Append(number_open_);
  out.Append(text);
  const std::optional<CodeLayout> code =
      code_ ? std::optional<CodeLayout>(code_->LayOut(text)) : std::nullopt;
  if (code) {
    out.Append(to_safe_);
    code_->AppendToText(out, *code);
    out.Append(back_to_centre_[text.size()]);  // the same lead goes out to the first character
  } else {
    out.Append(to_first_[text.size()]);
  }
  out.Append(first_[index(text[0])]);
  for (std::size_t i = 1; i < text.size(); ++i) {
    out.Append(next_[index(text[i])]);
  }
  out.Append(back_to_centre_[text.size()]);
  if (code) {
    code_->AppendDots(out, *code);
  }
}

}  // namespace serial_engraver
