// The window's words, through tr(), for every reason the toolkit-free code gives
// as a value: why START is not ready (rules/InputRules.h), why it refuses a job
// (generator/JobLimits.h) and why the preview has no drawing (preview/PlatePreview.h).
// One table; every number in it comes from its constant.
#pragma once

#include <QString>

#include "generator/JobLimits.h"
#include "preview/PlatePreview.h"
#include "rules/InputRules.h"

namespace serial_engraver {

[[nodiscard]] QString NotReadyMessage(NotReady reason);

// What is wrong with the job and the allowed range.
[[nodiscard]] QString JobProblemMessage(JobProblem problem);

// Which entry to change, as a sentence.
[[nodiscard]] QString JobProblemAdvice(JobProblem problem);

// Why the preview shows no drawing.
[[nodiscard]] QString NoDrawingMessage(const preview::NoDrawingReason& reason);

}  // namespace serial_engraver
