// The Data Matrix milled beside each plate's text and the marking rules the jobs
// are held to, kept between runs of the window in the user's configuration folder
// (serial-engraver/settings.ini). The code is kept for each unit, as its module
// and a flat tool's diameter are lengths; the rules are one choice. No code and
// no rules by default.
#pragma once

#include "generator/CodeSettings.h"
#include "generator/JobDefaults.h"

namespace serial_engraver {

// The saved code for the unit; off, with the defaults, when none was saved or
// anything saved is what the command line's checks would refuse.
[[nodiscard]] CodeSettings LoadCode(Units units);
void SaveCode(Units units, const CodeSettings& code);

// The saved rules; none when none were saved or the text names no rules.
[[nodiscard]] MarkingRules LoadMarkingRules();
void SaveMarkingRules(MarkingRules rules);

}  // namespace serial_engraver
