// The job the window's entries would make at START, for a dialog that shows what
// its choice does to it (the fixture's slots, the next plate's code): entries not
// typed yet, or not yet fit to be prepared, stand in at their defaults (number 1,
// one plate, the unit's text height), so the dialog can judge its own choice.
#pragma once

#include <optional>

#include "generator/PrepareJob.h"

namespace serial_engraver {

// The prepared job or the fixture's problem; nothing when the job cannot be
// prepared for a reason of the main window's entries.
[[nodiscard]] std::optional<PrepareResult> PrepareSampleJob(const JobSettings& entries);

}  // namespace serial_engraver
