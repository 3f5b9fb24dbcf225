// What the operator reads at each stop of a program for a controller that shows
// messages: which plate to load next, or that the job is done.
#pragma once

#include <string>
#include <string_view>

#include "generator/LineWriter.h"
#include "generator/PlateBlocks.h"
#include "generator/PrepareJob.h"

namespace serial_engraver {

// At the stop after the last plate: "Job done: unload plate 10 of 10, then press
// cycle start to end"; for a job without plates, "No plate to engrave: press cycle
// start to end".
[[nodiscard]] std::string JobDoneMessage(int count);

// The comment line before each stop but the last, assembled from text prepared
// once: open, "Load plate 2 of 10: 1235, then press cycle start", close, then the
// line ending. Thousands of plates share everything but the place and number.
class StopLines {
 public:
  StopLines(int count, std::string_view open, std::string_view close, std::string_view line_end);

  // The line before the stop that precedes the plate in place plate_to_load (2 for
  // the second plate of the job), engraved with text.
  void AppendLoadPlate(LineWriter& out, int plate_to_load, std::string_view text) const;

 private:
  std::string head_;    // open + "Load plate "
  std::string middle_;  // " of <count>: "
  std::string tail_;    // ", then press cycle start" + close + line end
};

// The plates of a profile that shows a message at every stop (LinuxCNC, GRBL): the
// message for plate 1 and the stop before it, then each plate's block followed by
// the message for the next plate, or that the job is done, and a stop. Each message
// line is open + text + close. park_lines (empty without a load position) take the
// tool to the load position before every stop after a plate; before the first stop
// the program's first moves have taken it there.
void WritePlatesWithStopMessages(LineWriter& out, const PreparedJob& job,
                                 std::string_view park_lines, const PlateBlocks& blocks,
                                 std::string_view open, std::string_view close);

}  // namespace serial_engraver
