// What the operator reads at each stop of a program for a controller that shows
// messages: which plate to load next, or that the job is done.
#pragma once

#include <string>
#include <string_view>

namespace serial_engraver {

// At the stop before plate `next` (1-based) of count, engraved with number:
// "Load plate 2 of 10: 1235, then press cycle start".
[[nodiscard]] std::string LoadPlateMessage(int next, int count, std::string_view number);

// At the stop after the last plate: "Job done: unload plate 10 of 10, then press
// cycle start to end"; for a job without plates, "No plate to engrave: press cycle
// start to end".
[[nodiscard]] std::string JobDoneMessage(int count);

}  // namespace serial_engraver
