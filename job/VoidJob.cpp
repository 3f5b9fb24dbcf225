/*
 * Voids a whole job through the shared state change, or chosen plates through the opened log's own
 * VoidPlates, all or none.
 */
#include "job/VoidJob.h"

namespace serial_engraver::job {

VoidOutcome VoidJob(const std::optional<std::filesystem::path>& log, std::int64_t job,
                    const std::string& reason) {
  return ChangeJobState(log, job, reason, StateChange::Void);
}

PlateVoidOutcome VoidPlates(const std::optional<std::filesystem::path>& log, std::int64_t job,
                            const std::vector<std::int64_t>& plates, const std::string& reason) {
  auto opened = OpenLogToChange(log);
  if (!opened) {
    // A log that cannot be opened returns its LogError, and nothing is voided.
    return opened.error();
  }
  auto answer = opened.value()->VoidPlates(job, plates, reason);
  if (!answer) {
    // The log's own failure; a refusal of the plates comes back inside the answer instead.
    return answer.error();
  }
  return answer.value();
}

}  // namespace serial_engraver::job
