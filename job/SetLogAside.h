// Sets a job log that cannot be used (damaged, or not a job log) aside, so that the
// next job makes a new, empty log at its place. Nothing is deleted or overwritten:
// the log is renamed in its own folder to "<name>.damaged-YYYYMMDD-HHMMSS" (local
// time), its -wal, -shm and -journal files with it, and the old log can still be
// examined or restored from there.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "joblog/LogError.h"

namespace serial_engraver::job {

// The problems for which a log is offered to be set aside: the log is there, but
// no job can ever be checked against it as it is.
[[nodiscard]] bool CanSetAside(joblog::LogProblem problem);

// The log's new name for the n-th try (n from 1): "jobs.sqlite.damaged-20261213-081500",
// then "...-081500-2", "...-081500-3" when those names are taken.
[[nodiscard]] std::filesystem::path AsideName(const std::filesystem::path& log,
                                              std::chrono::system_clock::time_point when, int n);

struct SetAside {
  std::filesystem::path log;                      // the log's new name
  std::vector<std::filesystem::path> companions;  // its -wal, -shm, -journal under the new name
};

struct SetAsideFailed {
  std::filesystem::path path;  // the file that could not be moved
  int system_error = 0;        // errno; ENOENT when there is no log to set aside
};

using SetAsideOutcome = std::variant<SetAside, SetAsideFailed>;

// Renames the log and its companions to the first free AsideName. A name is free
// when neither it nor any of its companion names exists; a file that appears under
// it meanwhile is never replaced. When a companion cannot be moved, the log is
// moved back (its companions stay with it) and the failure is returned.
[[nodiscard]] SetAsideOutcome SetLogAside(
    const std::filesystem::path& log,
    std::chrono::system_clock::time_point when = std::chrono::system_clock::now());

}  // namespace serial_engraver::job
