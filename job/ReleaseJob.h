// Frees the serials of a job whose program was never cut: a reservation left by
// a run that ended before it could say (killed, a full disk), or a failed job
// kept for the record. The operator confirms the program never reached a
// machine; the job stays in the log, marked released, with the reason.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "job/JobStateChange.h"

namespace serial_engraver::job {

using ReleaseOutcome = StateChangeOutcome;

// A reserved or failed job only (a written or void one's plates may exist); the
// log must exist: a missing one is not made.
[[nodiscard]] ReleaseOutcome ReleaseJob(const std::optional<std::filesystem::path>& log,
                                        std::int64_t job, const std::string& reason);

}  // namespace serial_engraver::job
