#include "generator/StopMessage.h"

#include <array>
#include <charconv>
#include <system_error>

namespace serial_engraver {

std::string JobDoneMessage(int count) {
  if (count == 0) {
    return "No plate to engrave: press cycle start to end";
  }
  const std::string plates = std::to_string(count);
  return "Job done: unload plate " + plates + " of " + plates + ", then press cycle start to end";
}

StopLines::StopLines(int count, std::string_view open, std::string_view close,
                     std::string_view line_end)
    : head_(std::string(open) + "Load plate "),
      middle_(" of " + std::to_string(count) + ": "),
      tail_(", then press cycle start" + std::string(close) + std::string(line_end)) {}

void StopLines::AppendLoadPlate(LineWriter& out, int next, std::string_view number) const {
  std::array<char, 12> place{};
  const auto [end, error] = std::to_chars(place.data(), place.data() + place.size(), next);
  out.Append(head_);
  out.Append(std::string_view(
      place.data(), error == std::errc{} ? static_cast<std::size_t>(end - place.data()) : 0));
  out.Append(middle_);
  out.Append(number);
  out.Append(tail_);
}

}  // namespace serial_engraver
