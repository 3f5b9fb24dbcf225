#include "rules/InputRules.h"

#include <algorithm>

namespace serial_engraver {
namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool ValidateDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), IsDigit);
}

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

std::optional<NotReady> CheckReady(const ReadinessInputs& in) {
  if (!in.startvalid) {
    return NotReady::StartingNumberInvalid;
  }
  if (in.startingnumber.empty()) {
    return NotReady::StartingNumberMissing;
  }
  if (!in.countvalid) {
    return NotReady::CountInvalid;
  }
  if (in.numberofplates.empty()) {
    return NotReady::CountMissing;
  }
  if (!in.heightvalid) {
    return NotReady::HeightInvalid;
  }
  if (in.textheight.empty() || in.textheight == ".") {
    return NotReady::HeightMissing;
  }
  if (in.depth.empty()) {
    return NotReady::DepthMissing;
  }
  if (in.feedrate.empty()) {
    return NotReady::FeedrateMissing;
  }
  if (in.zsafe.empty()) {
    return NotReady::SafeZMissing;
  }
  if (in.filename.empty()) {
    return NotReady::FileNameMissing;
  }
  return std::nullopt;
}

}  // namespace serial_engraver
