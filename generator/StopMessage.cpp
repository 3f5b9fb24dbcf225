#include "generator/StopMessage.h"

#include <array>
#include <charconv>
#include <system_error>

#include "generator/PlateTexts.h"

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
  const auto [end, error] = std::to_chars(place.data(), place.data() + place.size(), plate_to_load);
  out.Append(head_);
  out.Append(std::string_view(
      place.data(), error == std::errc{} ? static_cast<std::size_t>(end - place.data()) : 0));
  out.Append(middle_);
  out.Append(number);
  out.Append(tail_);
}

void WritePlatesWithStopMessages(LineWriter& out, const PreparedJob& job,
                                 std::string_view park_lines, const PlateBlocks& blocks,
                                 std::string_view open, std::string_view close) {
  // The spindle never runs while the operator's hands are at the fixture, nor while
  // the tool travels to the load position.
  const std::string stop = (job.spindle_rpm.empty() ? "" : "M5" + std::string(out.LineEnd())) +
                           std::string(park_lines) + "G90 M0" + std::string(out.LineEnd());
  PlateTexts number(job);
  const StopLines stops(job.plate_count, open, close, out.LineEnd());
  if (job.plate_count == 0) {
    out.Line(open, JobDoneMessage(0), close);
  } else {
    stops.AppendLoadPlate(out, 1, number.Text());
  }
  if (!job.spindle_rpm.empty()) {
    out.Line("M5");
  }
  out.Line("G91 M0");
  for (int plate = 1; plate <= job.plate_count; ++plate) {
    blocks.Append(out, number.Text());
    number.Next();
    if (plate < job.plate_count) {
      stops.AppendLoadPlate(out, plate + 1, number.Text());
    } else {
      out.Line(open, JobDoneMessage(job.plate_count), close);
    }
    out.Append(stop);
  }
}

}  // namespace serial_engraver
