// The command line's words, in English, for a Data Matrix that cannot be milled
// and a marking rule the job breaks.
#pragma once

#include <string>

#include "generator/CodeProblem.h"
#include "generator/JobDefaults.h"
#include "rules/MarkingRules.h"

namespace serial_engraver {

// What is wrong with the code and what to change.
[[nodiscard]] std::string CodeProblemWords(const CodeProblem& problem, Units units);

// "The job breaks the MIL-STD-130 marking rules (--rules mil130): text must be
// at least .08 in (2.032 mm) high; this job's is 0.05 in."
[[nodiscard]] std::string RuleBreachWords(const RuleBreach& breach);

}  // namespace serial_engraver
