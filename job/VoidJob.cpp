#include "job/VoidJob.h"

namespace serial_engraver::job {

VoidOutcome VoidJob(const std::optional<std::filesystem::path>& log, std::int64_t job,
                    const std::string& reason) {
  return ChangeJobState(log, job, reason, StateChange::Void);
}

}  // namespace serial_engraver::job
