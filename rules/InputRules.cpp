/*
 * Character rules for the starting-number, count and text-height boxes, and the order in which
 * CheckReady reports the first missing or invalid entry.
 */
#include "rules/InputRules.h"

#include <algorithm>

namespace serial_engraver {
namespace {
// Only the ASCII digits '0' to '9'.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool ValidateDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), IsDigit);
}

bool ValidateHeight(std::string_view text) {
  bool valid = true;
  bool first_point_seen = false;
  bool second_point_seen = false;
  // The loop never stops early: a bad character only clears valid. "1.2." passes; in "1.2.3" the 3
  // follows the second stop and fails; a third or later stop changes nothing.
  for (const char c : text) {
    if (c != '.' && (!IsDigit(c) || second_point_seen)) {
      valid = false;
    } else if (c == '.' && !first_point_seen && !second_point_seen) {
      first_point_seen = true;
    } else if (c == '.' && first_point_seen && !second_point_seen) {
      second_point_seen = true;
    }
  }
  return valid;
}

std::optional<std::string> HeightReplacement(std::string_view text) {
  // Only exactly ".." is corrected; "..." stays as typed.
  if (text == "..") {
    return std::string(".");
  }
  return std::nullopt;
}

std::optional<NotReady> CheckReady(const ReadinessInputs& in) {
  // Each field's validity is checked before its presence, so an invalid text is reported as
  // invalid, never as missing.
  if (!in.starting_number_valid) {
    return NotReady::StartingNumberInvalid;
  }
  if (in.starting_number.empty()) {
    return NotReady::StartingNumberMissing;
  }
  if (!in.plate_count_valid) {
    return NotReady::CountInvalid;
  }
  if (in.plate_count.empty()) {
    return NotReady::CountMissing;
  }
  if (!in.text_height_valid) {
    return NotReady::HeightInvalid;
  }
  if (in.text_height.empty() || in.text_height == ".") {
    return NotReady::HeightMissing;
  }
  if (in.depth.empty()) {
    return NotReady::DepthMissing;
  }
  if (in.feed_rate.empty()) {
    return NotReady::FeedRateMissing;
  }
  if (in.safe_z.empty()) {
    return NotReady::SafeZMissing;
  }
  if (in.filename.empty()) {
    return NotReady::FileNameMissing;
  }
  return std::nullopt;
}

}  // namespace serial_engraver
