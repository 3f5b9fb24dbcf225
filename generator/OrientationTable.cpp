/*
 * Looks up one of the eight orientation rows by number, refusing any number outside
 * kFirstOrientation to kLastOrientation before the table is indexed.
 */
#include "generator/OrientationTable.h"

#include <stdexcept>
#include <string>

namespace serial_engraver {

const Orientation& OrientationRow(int number) {
  if (number < kFirstOrientation || number > kLastOrientation) {
    throw std::out_of_range("orientation " + std::to_string(number) + " is not " +
                            std::to_string(kFirstOrientation) + " to " +
                            std::to_string(kLastOrientation));
  }
  // Number 1 maps to index 0, and 8 to index 7.
  return kOrientationTable[static_cast<std::size_t>(number - kFirstOrientation)];
}

}  // namespace serial_engraver
