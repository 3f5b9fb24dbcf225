/*
 * Releasing is the shared state change with StateChange::Release; its outcomes and log rules are
 * ChangeJobState's.
 */
#include "job/ReleaseJob.h"

namespace serial_engraver::job {

ReleaseOutcome ReleaseJob(const std::optional<std::filesystem::path>& log, std::int64_t job,
                          const std::string& reason) {
  return ChangeJobState(log, job, reason, StateChange::Release);
}

}  // namespace serial_engraver::job
