// The character rules of the three typed fields and the readiness of START.
// Plain texts and flags only: the window supplies them and applies the results.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace serial_engraver {

// True when every character is one of "0" to "9". The empty text is valid.
[[nodiscard]] bool ValidateDigits(std::string_view text);

// True for texts made of, in order and each optional: a run of digits; one "."
// and a run of digits; one or more further "." ("1.2.", "12..", "..." pass).
// A digit after the second full stop, or any other character, makes it invalid.
[[nodiscard]] bool ValidateHeight(std::string_view text);

// The text-height box's one correction: a valid ".." becomes "." (nothing for any other text).
[[nodiscard]] std::optional<std::string> HeightReplacement(std::string_view text);

// Everything readiness depends on.
struct ReadinessInputs {
  std::string_view starting_number;
  std::string_view plate_count;
  std::string_view text_height;
  std::string_view depth;     // selected item, empty when none
  std::string_view feed_rate;  // selected item, empty when none
  std::string_view safe_z;     // selected item, empty when none
  std::string_view filename;  // the output file-name box
  bool starting_number_valid = true;
  bool plate_count_valid = true;
  bool text_height_valid = true;
};

// Why START is not offered: the first input, in the window's order, that is
// missing or invalid. Each front end words these reasons itself.
enum class NotReady {
  StartingNumberInvalid,
  StartingNumberMissing,
  CountInvalid,
  CountMissing,
  HeightInvalid,
  HeightMissing,  // also a height of "." alone
  DepthMissing,
  FeedRateMissing,
  SafeZMissing,
  FileNameMissing,
};

// START is offered only while every input is present and valid: nothing then,
// else the reason it is not.
[[nodiscard]] std::optional<NotReady> CheckReady(const ReadinessInputs& inputs);

}  // namespace serial_engraver
