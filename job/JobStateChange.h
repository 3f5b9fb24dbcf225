// A logged job's state changed by the operator, after the fact: marked void (its
// plates scrapped, its serials stay taken) or released (its reservation freed,
// its program never cut). The job stays in the log with the reason either way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "joblog/LogError.h"
#include "joblog/Registry.h"

namespace serial_engraver::job {

enum class StateChange {
  Void,     // a written or reserved job: kVoid
  Release,  // a reserved or failed job: kReleased
};

struct Changed {};

// The log has no job of that number.
struct NoSuchJob {
  std::int64_t job = 0;
};

// The job is in a state the change does not apply to ("void" for a second void).
struct WrongState {
  std::int64_t job = 0;
  std::string state;
};

using StateChangeOutcome = std::variant<joblog::LogError, NoSuchJob, WrongState, Changed>;

// The log, opened to change a job in it: it must exist (a missing file, or a
// server database without the registry's tables, is refused as LogProblem::Missing
// and nothing is made).
[[nodiscard]] joblog::LogResult<std::unique_ptr<joblog::Registry>> OpenLogToChange(
    const std::optional<std::filesystem::path>& log);

// The log must exist: a missing one, or a server database without the
// registry's tables, is refused (LogProblem::Missing) and nothing is made.
[[nodiscard]] StateChangeOutcome ChangeJobState(const std::optional<std::filesystem::path>& log,
                                                std::int64_t job, const std::string& reason,
                                                StateChange change);

}  // namespace serial_engraver::job
