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

  // Appends the block of the plate engraved with number: its digits as cut, 1 to 15 of
  // them, leading zeros included when the job pads numbers to a fixed width.
  void Append(LineWriter& out, std::string_view number) const;

 private:
  std::string number_open_;
  // By digit count: from after the number to the first digit's centre.
  std::array<std::string, 16> to_first_digit_;
  std::array<std::string, 10> first_digit_;  // by digit: the digit cut first
  // By digit: the step to the next digit's centre, then that digit.
  std::array<std::string, 10> next_digit_;
  // By digit count: from the last digit's centre back to X0 Y0.
  std::array<std::string, 16> back_to_centre_;
};

}  // namespace serial_engraver
