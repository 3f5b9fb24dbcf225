// How a prepared job meets the machine, beside what it cuts: the unit, the travel
// from a position the program does not know, the spindle and the load position.
// One value, prepared once: the writers, the preview and the record read it whole.
#pragma once

#include <string>

#include "generator/JobDefaults.h"

namespace serial_engraver {

struct MachineOptions {
  // The unit of every length and of the feed rate: the file states it (G20 or G21)
  // and prints every length in it.
  Units units = Units::Inch;
  // How the tool leaves a position the program does not know (its start, after each
  // stop) before any move over X and Y (JobDefaults.h).
  Retract retract = Retract::MachineTop;
  // The standard file as first written (JobSettings::classic): one rapid in X, Y and
  // Z together from an unknown position, the plunges at rapid, no modes stated.
  bool classic = false;
  // The spindle's speed (RPM) as the file prints it, empty for no spindle words, and
  // the dwell after it starts, in seconds.
  std::string spindle_rpm;
  std::string dwell_seconds;
  // The load position's X and Y as the file prints them, both empty without one: at
  // every stop the tool rises to the clearance height alone, then goes there.
  std::string park_x;
  std::string park_y;
  // The height the tool travels at to and from the load position, as the file
  // prints it: the load position's Z where one is set, else the safe Z.
  std::string clearance_z;

  [[nodiscard]] bool HasSpindle() const { return !spindle_rpm.empty(); }
  [[nodiscard]] bool HasPark() const { return !park_x.empty(); }
};

}  // namespace serial_engraver
