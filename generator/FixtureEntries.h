// The fixture as the operator gives it: the layout of its slots, the slots left
// empty and the travel height between parts. Texts as typed, in the job's unit;
// PrepareJob lays the slots out and refuses what cannot be cut (FixtureLayout.h).
#pragma once

#include <string>
#include <vector>

#include "generator/Fixture.h"

namespace serial_engraver {

struct FixtureEntries {
  FixtureKind kind = FixtureKind::Single;
  // A grid: columns along X, rows along Y, each at least 1; the pitches are plain
  // decimal texts (either may start with "-", to grow the other way).
  int columns = 1;
  int rows = 1;
  std::string pitch_x{"0"};
  std::string pitch_y{"0"};
  SlotOrder order = SlotOrder::Rows;
  // A list: the text of a CSV file, one "X,Y" per line in slot order (blank lines
  // and lines starting with "#" pass; a first line "X,Y" is a heading).
  std::string slot_list;
  // Work offsets, one part at X0 Y0 of each: "G54" to "G59", "G59.1" to "G59.3".
  std::vector<std::string> offsets;
  // Slot numbers left empty (a broken nest, a used tag).
  std::vector<int> skips;
  // The height above the work the tool rises to between two parts of a load, a
  // plain decimal text at least the safe Z; empty for the default (FixtureLayout.h).
  std::string clearance_z;
};

}  // namespace serial_engraver
