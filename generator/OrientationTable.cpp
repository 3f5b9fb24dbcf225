#include "generator/OrientationTable.h"

#include <stdexcept>
#include <string>

namespace serial_engraver {

const Orientation& OrientationRow(int n) {
  if (n < kFirstOrientation || n > kLastOrientation) {
    throw std::out_of_range("orientation " + std::to_string(n) + " is not 1 to 8");
  }
  return OrientationTable[static_cast<std::size_t>(n - 1)];
}

}  // namespace serial_engraver
