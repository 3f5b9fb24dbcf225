/*
 * Checks and normalises the spindle speed, dwell and load-position texts. SpindleSpeedValue
 * reprints the parsed speed without leading zeros, IsMachineNumber checks a number's shape, and
 * DwellSecondsValue builds on that check to cap the whole seconds.
 */
#include "rules/MachineOptionRules.h"

#include <algorithm>
#include <string>

namespace serial_engraver {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<std::string> SpindleSpeedValue(std::string_view text) {
  // No more characters than the largest speed has digits: "06" is 6, "000006" is refused.
  const std::size_t widest = std::to_string(kMaxSpindleRpm).size();
  if (text.empty() || text.size() > widest || !std::all_of(text.begin(), text.end(), IsDigit)) {
    return std::nullopt;
  }
  int speed = 0;
  for (const char c : text) {
    speed = speed * 10 + (c - '0');
  }
  // "00000" parses to 0 and is refused by the minimum.
  if (speed < kMinSpindleRpm || speed > kMaxSpindleRpm) {
    return std::nullopt;
  }
  return std::to_string(speed);
}

bool IsMachineNumber(std::string_view text, bool signed_ok) {
  // The length is checked before a sign is removed, so the sign counts toward the ten.
  if (text.size() > kMaxMachineNumber) {
    return false;
  }
  if (signed_ok && text.starts_with('-')) {
    text.remove_prefix(1);
  }
  const auto digits = std::count_if(text.begin(), text.end(), IsDigit);
  const auto points = std::count(text.begin(), text.end(), '.');
  // At least one digit is required: "." and a lone "-" are refused.
  return digits > 0 && points <= 1 && static_cast<std::size_t>(digits + points) == text.size();
}

std::optional<std::string> DwellSecondsValue(std::string_view text) {
  if (!IsMachineNumber(text, false)) {
    return std::nullopt;
  }
  // Whole seconds first: "60.5" is past the limit, "060" and "60." are not.
  const std::string_view whole = text.substr(0, text.find('.'));
  // Leading zeros are dropped, so "060" compares as "60". With equal lengths the text comparison
  // matches the numeric one: "61" exceeds "60"; "60.0" passes and "60.5" does not.
  const std::size_t first = whole.find_first_not_of('0');
  const std::string_view significant =
      first == std::string_view::npos ? std::string_view() : whole.substr(first);
  const std::string limit = std::to_string(kMaxDwellSeconds);
  const bool fraction = text.find_first_of("123456789", whole.size()) != std::string_view::npos;
  if (significant.size() > limit.size() ||
      (significant.size() == limit.size() &&
       (significant > std::string_view(limit) || (significant == limit && fraction)))) {
    return std::nullopt;
  }
  // The accepted text is returned unchanged, leading zeros included.
  return std::string(text);
}

}  // namespace serial_engraver
