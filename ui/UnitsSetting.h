// The unit of the job's lengths (inches or millimetres), kept between runs of the
// window in the user's configuration folder (serial-engraver/settings.ini), and its
// names in the window. A new user starts with inches.
#pragma once

#include <QString>
#include <string_view>

#include "generator/JobDefaults.h"

namespace serial_engraver {

// The saved unit; inches when none was saved or the saved text is neither "inch" nor "mm".
[[nodiscard]] Units LoadUnits();

void SaveUnits(Units units);

// The unit's saved name, also the key of what is kept for each unit: "inch", "mm".
[[nodiscard]] std::string_view UnitsKey(Units units);

// The unit as the Units choice lists it: "inch", "mm".
[[nodiscard]] QString UnitsName(Units units);

// The unit after a length: "in", "mm".
[[nodiscard]] QString UnitsSymbol(Units units);

}  // namespace serial_engraver
