// The command line's words, in English, for the reasons the toolkit-free code
// gives as values: a job START refuses (JobProblem) and why the preview has no
// drawing. One table; every number in it comes from its constant.
#pragma once

#include <string>

#include <string_view>

#include "generator/FixtureLayout.h"
#include "generator/JobDefaults.h"
#include "generator/JobLimits.h"
#include "serial/SerialFormat.h"
#include "preview/PlatePreview.h"
#include "rules/InputRules.h"

namespace serial_engraver {

// What is wrong with the job and the allowed range; a length is named in the
// job's unit.
[[nodiscard]] std::string JobProblemWords(JobProblem problem, Units units);

// Why the fixture cannot be cut, as a clause after "serial-engraver-cli: "; a
// slot list is named by list_name (its path).
[[nodiscard]] std::string FixtureProblemWords(const FixtureProblem& problem, Units units,
                                              std::string_view list_name);

// Why a serial format is refused, after "the serial format "...": "has the
// character "_", which cannot be engraved: ...".
[[nodiscard]] std::string FormatErrorWords(const FormatError& error);

// What to change on the command line, or "" when the words above say enough.
[[nodiscard]] std::string JobProblemAdvice(JobProblem problem);

// Why START is not ready, in the window's terms the preview shares.
[[nodiscard]] std::string NotReadyWords(NotReady reason);

// Why there is no picture of the plate of a job in `units`.
[[nodiscard]] std::string NoDrawingWords(const preview::NoDrawingReason& reason, Units units);

}  // namespace serial_engraver
