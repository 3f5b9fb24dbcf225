// The spindle's speed and the dwell after it starts, kept between runs of the window
// in the user's configuration folder (serial-engraver/settings.ini). Off (no speed)
// by default, with the default dwell.
#pragma once

#include <string>

namespace serial_engraver {

struct SpindleChoice {
  std::string rpm;    // empty: off, no spindle words
  std::string dwell;  // seconds
};

// The saved choice; a saved text the checks of the command line would refuse reads
// as off and as the default dwell, each on its own.
[[nodiscard]] SpindleChoice LoadSpindle();

void SaveSpindle(const SpindleChoice& spindle);

}  // namespace serial_engraver
