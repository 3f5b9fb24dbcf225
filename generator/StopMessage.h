// What the operator reads at each stop of a program for a controller that shows
// messages: which plate (or which blanks of a fixture) to load next, or that the
// job is done. The file is ASCII: a range of slots is written "1-6".
#pragma once

#include <string>
#include <string_view>

#include "generator/Fixture.h"
#include "generator/LineWriter.h"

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

struct LoadStep;

// Before a fixture's load: "Load 6 blanks: slots 1-6 get SN-000123 to SN-000128";
// slots left empty split the range ("slots 1-2, 4-7"); one blank "Load 1 blank:
// slot 4 gets SN-000130".
[[nodiscard]] std::string LoadMessage(const Fixture& fixture, const LoadStep& load);

// At the stop after a fixture's last load: "Job done: unload load 3 of 3, then
// press cycle start to end".
[[nodiscard]] std::string FixtureDoneMessage(int loads);

// "1-2, 4-7": the slot numbers of the first `parts` filled slots, runs of
// consecutive numbers joined.
[[nodiscard]] std::string SlotRanges(const Fixture& fixture, int parts);

}  // namespace serial_engraver
