#include "joblog/JobRecord.h"

#include <string_view>

namespace serial_engraver::joblog {
namespace {

// At most 15 digits: larger texts were never engraved, so they give nothing.
std::optional<Serial> ValueOf(std::string_view digits) {
  if (digits.empty() || digits.size() > 15) {
    return std::nullopt;
  }
  Serial value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::optional<Serial> JobRecord::FirstValue() const { return ValueOf(first_serial); }

std::optional<Serial> JobRecord::LastValue() const { return ValueOf(last_serial); }

}  // namespace serial_engraver::joblog
