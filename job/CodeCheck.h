// The Data Matrix and the marking rules of a job, checked before anything is
// written: the code prepared, every plate's code made once, then the rules.
#pragma once

#include <optional>

#include "generator/JobSettings.h"
#include "generator/PreparedJob.h"
#include "job/JobOutcome.h"

namespace serial_engraver::job {

// Sets job.code (PrepareCode) for a job that asks for one. The refusal, or
// nothing when the job may go on; a job without a code or rules passes at once.
[[nodiscard]] std::optional<Refused> CheckCodeAndRules(const JobSettings& entries,
                                                       PreparedJob& job);

}  // namespace serial_engraver::job
