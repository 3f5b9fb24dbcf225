// How the tool leaves where the operator left it at the start and after every stop
// (Retract, generator/JobDefaults.h): kept between runs of the window in the user's
// configuration folder (serial-engraver/settings.ini), and its names in the window.
// A new user starts with the rise to the top of Z travel.
#pragma once

#include <QString>

#include "generator/JobDefaults.h"

namespace serial_engraver {

// The saved choice; the top of Z travel when none was saved or the saved text is
// neither "top" nor "safe".
[[nodiscard]] Retract LoadRetract();

void SaveRetract(Retract retract);

// The choice as the Retract list names it: "top", "safe Z".
[[nodiscard]] QString RetractName(Retract retract);

// What the choice does, for its tool tip.
[[nodiscard]] QString RetractDescription(Retract retract);

}  // namespace serial_engraver
