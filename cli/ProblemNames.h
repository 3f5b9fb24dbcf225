// The names --result json gives a refusal or a failure: each reason's name as its
// enum spells it ("TextHeightTooSmall", "FolderMissing"), so that a script can
// tell them apart without reading the English sentence beside it. One table per
// enum the command line's refusals use; a reason the pipeline gives as a type of
// its own (Taken, Cancelled, NoSuchJob) is named after that type where it is met.
#pragma once

#include <string_view>

#include "generator/CodeProblem.h"
#include "generator/FixtureLayout.h"
#include "generator/JobLimits.h"
#include "job/ImportLog.h"
#include "preview/PlatePreview.h"
#include "rules/InputRules.h"
#include "rules/MarkingRules.h"
#include "rules/OutputTarget.h"

namespace serial_engraver {

[[nodiscard]] std::string_view JobProblemName(JobProblem problem);
[[nodiscard]] std::string_view TargetProblemName(TargetProblem problem);
[[nodiscard]] std::string_view NotReadyName(NotReady reason);
[[nodiscard]] std::string_view ImportRefusalName(job::ImportRefusal refusal);

// Why there is no picture, by its most telling enum: the NotReady or JobProblem
// it carries, else its NoDrawing kind.
[[nodiscard]] std::string_view NoDrawingName(const preview::NoDrawingReason& reason);
[[nodiscard]] std::string_view FixtureFaultName(FixtureFault fault);
[[nodiscard]] std::string_view CodeProblemName(CodeProblemKind kind);
[[nodiscard]] std::string_view RuleLimitName(RuleLimit limit);

}  // namespace serial_engraver
