// Marks a logged job void: its plates were scrapped, so the job stays in the
// log with the reason and its serials are never handed out again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "job/JobStateChange.h"

namespace serial_engraver::job {

using VoidOutcome = StateChangeOutcome;

// A written or reserved job only; the log must exist: a missing one is not made.
[[nodiscard]] VoidOutcome VoidJob(const std::optional<std::filesystem::path>& log,
                                  std::int64_t job, const std::string& reason);

// The log could not be used (LogError), or its answer: the plates made void, or
// the refusal naming the job's state or the first plate refused, nothing changed.
using PlateVoidOutcome = std::variant<joblog::LogError, joblog::PlateVoidAnswer>;

// Marks plates (1 for the job's first) of a written or reserved job void, all or
// none: their texts stay taken, the rest of the job stays as it is.
[[nodiscard]] PlateVoidOutcome VoidPlates(const std::optional<std::filesystem::path>& log,
                                          std::int64_t job,
                                          const std::vector<std::int64_t>& plates,
                                          const std::string& reason);

}  // namespace serial_engraver::job
