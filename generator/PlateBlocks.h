// The block of one plate, assembled from text prepared once per job: the text
// as a comment, the rapid to X0 Y0 at the safe height, the move to the first
// character, each character's lines (a call, the moves written out, or nothing for
// a space) with the step between character centres, and the move back to X0 Y0. What follows it (the stop) is the profile's.
// With a Data Matrix the text moves aside from X0 Y0 first, and the code's dots follow it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "generator/JobLayout.h"
#include "generator/LineWriter.h"
#include "generator/PlateCode.h"
#include "generator/PreparedJob.h"

namespace serial_engraver {

struct PlateSpelling {
  std::string_view number_open;   // before the text: ";\r\n;" or "("
  std::string_view number_close;  // after it: "" or ")"
  // By character: what cuts it from its centre back to its centre, whole lines
  // with endings; empty for a space and for characters the job does not engrave.
  std::array<std::string, 128> characters;
};

class PlateBlocks {
 public:
  PlateBlocks(const PreparedJob& job, const JobLayout& layout, std::string_view line_end,
              const PlateSpelling& spelling);

  // Appends the block of the plate engraved with text: 1 to kMaxSerialLength
  // characters as cut, leading zeros included when the job pads numbers.
  void Append(LineWriter& out, std::string_view text) const;

 private:
  std::string number_open_;
  // By length: from after the text to the first character's centre.
  std::array<std::string, kMaxSerialLength + 1> to_first_;
  std::array<std::string, 128> first_;  // by character: the character cut first
  // By character: the step to the next character's centre, then that character.
  std::array<std::string, 128> next_;
  // By length: from the last character's centre back to X0 Y0.
  std::array<std::string, kMaxSerialLength + 1> back_to_centre_;
  // A job with a code: the text's end to the safe height over X0 Y0, and then,
  // once at the text's centre, the lead to its first character.
  std::optional<PlateCode> code_;
  std::string to_safe_;
};

}  // namespace serial_engraver
