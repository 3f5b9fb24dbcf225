// The one file in which the window keeps the operator's choices between runs:
// serial-engraver/settings.ini in the user's configuration folder
// ($XDG_CONFIG_HOME, by default ~/.config).
#pragma once

#include <QSettings>

namespace serial_engraver {

// Opened afresh at every use, so that the file follows HOME and XDG_CONFIG_HOME.
[[nodiscard]] QSettings StoredSettings();

}  // namespace serial_engraver
