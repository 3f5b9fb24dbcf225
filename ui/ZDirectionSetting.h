// The Z direction the operator chose, kept between runs of the window for each
// controller profile (serial-engraver/settings.ini): a LinuxCNC machine and an
// M98 machine in one shop need not go into the work the same way. A profile
// never chosen for starts with its convention (DefaultZDirectionFor).
#pragma once

#include "generator/ControllerProfile.h"
#include "generator/JobDefaults.h"

namespace serial_engraver {

// The saved direction for the profile; its convention when none was saved or the
// saved text is neither "plus" nor "minus".
[[nodiscard]] ZDirection LoadZDirection(ControllerProfile profile);

void SaveZDirection(ControllerProfile profile, ZDirection direction);

}  // namespace serial_engraver
