// The block of one plate, assembled from text prepared once per job: the number
// as a comment, the rapid to X0 Y0 at the safe height, the move to the first digit,
// each digit's text (a call or the digit written out) with the step between digit
// centres, and the move back to X0 Y0. What follows it (the stop) is the profile's.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "generator/JobLayout.h"
#include "generator/LineWriter.h"
#include "generator/PreparedJob.h"

namespace serial_engraver {

struct PlateSpelling {
  std::string_view number_open;   // before the number: ";\r\n;" or "("
  std::string_view number_close;  // after it: "" or ")"
  // What cuts digit d from its centre back to its centre, whole lines with endings.
  std::array<std::string, 10> digits;
};

class PlateBlocks {
 public:
  PlateBlocks(const PreparedJob& job, const JobLayout& layout, std::string_view line_end,
              const PlateSpelling& spelling);

  // Appends the block of the plate engraved with number (digits, no leading zeros).
  void Append(LineWriter& out, std::string_view number) const;

 private:
  std::string number_open_;
  std::array<std::string, 16> opening_;  // by digit count: from after the number to the first digit
  std::array<std::string, 10> first_;    // the first digit
  std::array<std::string, 10> next_;     // the step to the next digit's centre, then the digit
  std::array<std::string, 16> closing_;  // by digit count: back to X0 Y0
};

}  // namespace serial_engraver
