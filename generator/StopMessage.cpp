/*
 * Builds the texts an operator reads at a program's stops: each plate's load line, a fixture
 * load's slots and serials, and the job-done lines. StopLines makes its line's fixed pieces once
 * in the constructor, so each AppendLoadPlate call writes only the plate's place and serial
 * between them.
 */
#include "generator/StopMessage.h"

#include <array>
#include <charconv>
#include <system_error>

#include "generator/JobSteps.h"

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

void StopLines::AppendLoadPlate(LineWriter& out, int plate_to_load, std::string_view number) const {
  std::array<char, 12> place{};  // the plate's place as text: int has at most 11 characters
  // Should to_chars fail, the length taken is 0, so the place is left out of the line.
  const auto [end, error] = std::to_chars(place.data(), place.data() + place.size(), plate_to_load);
  out.Append(head_);
  out.Append(std::string_view(
      place.data(), error == std::errc{} ? static_cast<std::size_t>(end - place.data()) : 0));
  out.Append(middle_);
  out.Append(number);
  out.Append(tail_);
}

std::string SlotRanges(const Fixture& fixture, int parts) {
  // Slot i of the load is the i-th filled slot, found through filled's index into places; i must
  // stay below filled's size.
  const auto number = [&fixture](int i) {
    return fixture.places[static_cast<std::size_t>(fixture.filled[static_cast<std::size_t>(i)])]
        .number;
  };
  std::string text;
  // Each pass stretches a run while the next slot number is one more. For filled slots numbered 1,
  // 2, 4, 5, 6, 7 it gives "1-2", then ", 4-7".
  for (int i = 0; i < parts;) {
    int last = i;
    while (last + 1 < parts && number(last + 1) == number(last) + 1) {
      ++last;
    }
    text += (text.empty() ? "" : ", ") + std::to_string(number(i));
    if (last > i) {
      text += "-" + std::to_string(number(last));
    }
    i = last + 1;
  }
  return text;
}

std::string LoadMessage(const Fixture& fixture, const LoadStep& load) {
  const std::string first(load.first_text);
  if (load.parts == 1) {
    return "Load 1 blank: slot " + SlotRanges(fixture, 1) + " gets " + first;
  }
  return "Load " + std::to_string(load.parts) + " blanks: slots " +
         SlotRanges(fixture, load.parts) + " get " + first + " to " + load.last_text;
}

std::string FixtureDoneMessage(int loads) {
  const std::string count = std::to_string(loads);
  return "Job done: unload load " + count + " of " + count + ", then press cycle start to end";
}

}  // namespace serial_engraver
