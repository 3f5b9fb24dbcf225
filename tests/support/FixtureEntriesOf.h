// Fixtures as the operator gives them, for tables of cases: a grid, a list of
// positions, the machine's work offsets.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "generator/FixtureEntries.h"

namespace serial_engraver::testing_support {

inline FixtureEntries GridOf(int columns, int rows, const char* dx, const char* dy,
                             SlotOrder order, std::vector<int> skips = {}) {
  FixtureEntries grid;
  grid.kind = FixtureKind::Grid;
  grid.columns = columns;
  grid.rows = rows;
  grid.pitch_x = dx;
  grid.pitch_y = dy;
  grid.order = order;
  grid.skips = std::move(skips);
  return grid;
}

// One X,Y per line, in the job's unit.
inline FixtureEntries SlotListOf(const char* csv) {
  FixtureEntries list;
  list.kind = FixtureKind::List;
  list.slot_list = csv;
  return list;
}

inline FixtureEntries OffsetsOf(std::vector<std::string> words) {
  FixtureEntries offsets;
  offsets.kind = FixtureKind::Offsets;
  offsets.offsets = std::move(words);
  return offsets;
}

}  // namespace serial_engraver::testing_support
