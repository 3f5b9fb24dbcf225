// Marks a logged job void: its plates were scrapped, so the job stays in the
// log with the reason and its serials are never handed out again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "job/JobStateChange.h"

namespace serial_engraver::job {

using VoidOutcome = StateChangeOutcome;

// A written or reserved job only; the log must exist: a missing one is not made.
[[nodiscard]] VoidOutcome VoidJob(const std::optional<std::filesystem::path>& log,
                                  std::int64_t job, const std::string& reason);

}  // namespace serial_engraver::job
