// The controller profile the operator chose in the Controller menu, kept between
// runs in the user's settings. A new user starts with the standard profile.
#pragma once

#include <QString>

#include "generator/ControllerProfile.h"

namespace serial_engraver {

// The saved choice; the standard profile when none was saved or the saved text
// names no profile.
[[nodiscard]] ControllerProfile LoadControllerChoice();

void SaveControllerChoice(ControllerProfile profile);

// The menu item's caption, named for the machines the profile suits.
[[nodiscard]] QString ControllerMenuCaption(ControllerProfile profile);

}  // namespace serial_engraver
