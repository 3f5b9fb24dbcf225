/*
 * Makes the job log, or tells whether it is missing. A local file is tested on disk, while a
 * server address must be opened through the registry without creating it.
 */
#include "job/CreateLog.h"

#include <system_error>

#include "joblog/OpenRegistry.h"
#include "joblog/ServerAddress.h"

namespace serial_engraver::job {

CreateLogOutcome CreateLog(const std::optional<std::filesystem::path>& log) {
  if (!log) {
    return joblog::LogError{joblog::LogProblem::NoLocation, {}};
  }
  auto opened = joblog::OpenRegistry(*log, joblog::Creation::IfMissing);
  if (!opened) {
    return opened.error();
  }
  return opened.value()->created() ? LogMade::Made : LogMade::AlreadyThere;
}

std::variant<joblog::LogError, bool> LogIsMissing(const std::filesystem::path& log) {
  if (!joblog::IsServerAddress(log.native())) {
    std::error_code error;
    // If the existence test itself fails (a folder that cannot be searched, say), exists gives
    // false, so the log counts as missing.
    return !std::filesystem::exists(log, error);
  }
  auto opened = joblog::OpenRegistry(log, joblog::Creation::Never);
  if (!opened) {
    return opened.error();
  }
  return !opened.value()->exists();
}

}  // namespace serial_engraver::job
