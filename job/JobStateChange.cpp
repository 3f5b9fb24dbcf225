/*
 * Opens an existing job log and applies a void or a release to one job in it. When the registry
 * reports that nothing changed, the job's current state is read back, to tell a number the log
 * lacks from a job in a state the change does not apply to.
 */
#include "job/JobStateChange.h"

#include "joblog/OpenRegistry.h"
#include "joblog/ServerAddress.h"

namespace serial_engraver::job {

joblog::LogResult<std::unique_ptr<joblog::Registry>> OpenLogToChange(
    const std::optional<std::filesystem::path>& log) {
  if (!log) {
    return joblog::LogError{joblog::LogProblem::NoLocation, {}};
  }
  std::error_code ignored;
  // A server address is no file, so only a path is checked on disk; an error while checking counts
  // as a missing file.
  if (!joblog::IsServerAddress(log->native()) && !std::filesystem::exists(*log, ignored)) {
    return joblog::LogError{joblog::LogProblem::Missing, log->string() + ": no such file"};
  }
  return joblog::OpenRegistry(*log, joblog::Creation::Existing);
}

StateChangeOutcome ChangeJobState(const std::optional<std::filesystem::path>& log,
                                  std::int64_t job, const std::string& reason,
                                  StateChange change) {
  auto opened = OpenLogToChange(log);
  if (!opened) {
    return opened.error();
  }
  joblog::Registry& registry = *opened.value();
  auto done = change == StateChange::Void ? registry.Void(job, reason)
                                          : registry.Release(job, reason);
  if (!done) {
    return done.error();
  }
  // False means the registry left the job as it was.
  if (done.value()) {
    return Changed{};
  }
  // Not changed: say why, by the state the job is in now.
  auto state = registry.StateOf(job);
  if (!state) {
    return state.error();
  }
  // An empty state means no job has that number.
  if (!state.value()) {
    return NoSuchJob{job};
  }
  return WrongState{job, *state.value()};
}

}  // namespace serial_engraver::job
