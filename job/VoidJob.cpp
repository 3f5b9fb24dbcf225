#include "job/VoidJob.h"

#include "joblog/OpenRegistry.h"
#include "joblog/ServerAddress.h"

namespace serial_engraver::job {

VoidOutcome VoidJob(const std::optional<std::filesystem::path>& log, std::int64_t job,
                    const std::string& reason) {
  if (!log) {
    return joblog::LogError{joblog::LogProblem::NoLocation, {}};
  }
  std::error_code ignored;
  if (!joblog::IsServerAddress(log->native()) && !std::filesystem::exists(*log, ignored)) {
    return joblog::LogError{joblog::LogProblem::Missing, log->string() + ": no such file"};
  }
  auto opened = joblog::OpenRegistry(*log, joblog::Creation::IfMissing);
  if (!opened) {
    return opened.error();
  }
  auto voided = opened.value()->Void(job, reason);
  if (!voided) {
    return voided.error();
  }
  if (!voided.value()) {
    return NoSuchJob{job};
  }
  return Voided{};
}

}  // namespace serial_engraver::job
