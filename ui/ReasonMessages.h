// The window's words, through tr(), for every reason the toolkit-free code gives
// as a value: why START is not ready (rules/InputRules.h), why it refuses a job
// (generator/JobLimits.h) and why the preview has no drawing (preview/PlatePreview.h).
// One table; every number in it comes from its constant.
#pragma once

#include <QString>

#include "generator/FixtureLayout.h"
#include "generator/JobDefaults.h"
#include "generator/JobLimits.h"
#include "generator/SerialList.h"
#include "serial/SerialFormat.h"
#include "preview/PlatePreview.h"
#include "rules/InputRules.h"

namespace serial_engraver {

[[nodiscard]] QString NotReadyMessage(NotReady reason);

// What is wrong with the job and the allowed range; a length is named in the
// job's unit.
[[nodiscard]] QString JobProblemMessage(JobProblem problem, Units units);

// Why a serial format is refused, as the command line words it: "The serial format
// has the character "_", which cannot be engraved: literal characters are ...".
[[nodiscard]] QString FormatErrorMessage(const FormatError& error);

// Why the fixture cannot be cut, as a sentence.
[[nodiscard]] QString FixtureProblemMessage(const FixtureProblem& problem, Units units);

// What is wrong with the list of serials `shown` (its path as the operator sees
// it), naming its line when the problem has one: "line 3 of /jobs/serials.csv:
// the character "!" cannot be engraved: ...".
[[nodiscard]] QString SerialListProblemMessage(const SerialListError& error, const QString& shown);

// Which entry to change, as a sentence.
[[nodiscard]] QString JobProblemAdvice(JobProblem problem);

// Why the preview shows no drawing, for a job in `units`.
[[nodiscard]] QString NoDrawingMessage(const preview::NoDrawingReason& reason, Units units);

}  // namespace serial_engraver
