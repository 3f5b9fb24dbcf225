// The load position where the tool waits at every stop, kept between runs of the
// window in the user's configuration folder (serial-engraver/settings.ini), one for
// each unit: a position typed in inches is never read as millimetres. Off (all
// three empty) by default.
#pragma once

#include <string>

#include "generator/JobDefaults.h"

namespace serial_engraver {

struct LoadPosition {
  std::string x;
  std::string y;
  std::string z;  // the height above the work

  [[nodiscard]] bool isOff() const { return x.empty() && y.empty() && z.empty(); }
};

// The saved position for the unit; off when none was saved or any of its three
// numbers is one the command line's --park would refuse.
[[nodiscard]] LoadPosition LoadLoadPosition(Units units);

void SaveLoadPosition(Units units, const LoadPosition& position);

}  // namespace serial_engraver
