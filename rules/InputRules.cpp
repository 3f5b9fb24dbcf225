#include "rules/InputRules.h"

#include <algorithm>

namespace serial_engraver {
namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool ValidateDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), IsDigit); }

bool ValidateHeight(std::string_view text) {
  bool valid = true;
  bool first_point_seen = false;
  bool second_point_seen = false;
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
  if (text == "..") {
    return std::string(".");
  }
  return std::nullopt;
}

bool CheckReady(const ReadinessInputs& in) {
  return !in.startingnumber.empty() && in.startvalid && !in.numberofplates.empty() && in.countvalid &&
         in.heightvalid && !in.textheight.empty() && in.textheight != "." && !in.depth.empty() &&
         !in.feedrate.empty() && !in.filename.empty();
}

}  // namespace serial_engraver
