#include "job/VoidJob.h"

#include "joblog/JobLog.h"

namespace serial_engraver::job {

VoidOutcome VoidJob(const std::optional<std::filesystem::path>& log, std::int64_t job,
                    const std::string& reason) {
  if (!log) {
    return joblog::LogError{joblog::LogProblem::NoLocation, {}};
  }
  std::error_code ignored;
  if (!std::filesystem::exists(*log, ignored)) {
    return joblog::LogError{joblog::LogProblem::Missing, log->string() + ": no such file"};
  }
  auto opened = joblog::JobLog::Open(*log, joblog::Creation::IfMissing);
  if (!opened) {
    return opened.error();
  }
  auto voided = opened->Void(job, reason);
  if (!voided) {
    return voided.error();
  }
  if (!voided.value()) {
    return NoSuchJob{job};
  }
  return Voided{};
}

}  // namespace serial_engraver::job
