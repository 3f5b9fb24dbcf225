// The controller profile the operator chose in the Controller menu, kept between
// runs in the user's settings, and the one name each profile goes by in the
// window (the menu, the line above the entries, the preview's caption). A new
// user starts with the standard profile.
#pragma once

#include <QString>

#include "generator/ControllerProfile.h"

namespace serial_engraver {

// The saved choice; the standard profile when none was saved or the saved text
// names no profile.
[[nodiscard]] ControllerProfile LoadControllerChoice();

void SaveControllerChoice(ControllerProfile profile);

// The profile's name in the window's words: "M98 sub-programs", "LinuxCNC", "GRBL".
[[nodiscard]] QString ControllerName(ControllerProfile profile);

// The menu item's caption: the name, with its mnemonic, and the machines it suits.
[[nodiscard]] QString ControllerMenuCaption(ControllerProfile profile);

}  // namespace serial_engraver
