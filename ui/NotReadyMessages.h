// The window's words for each reason START is not ready (rules/InputRules.h), in
// one table through tr(): the preview shows them instead of a drawing.
#pragma once

#include <QString>

#include "rules/InputRules.h"

namespace serial_engraver {

[[nodiscard]] QString NotReadyMessage(NotReady reason);

}  // namespace serial_engraver
