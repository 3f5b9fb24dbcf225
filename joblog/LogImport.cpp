/*
 * Opens the server's registry for an import and names each copied job by its station and file
 * number.
 */
#include "joblog/LogImport.h"

#include "joblog/ServerJobLog.h"

namespace serial_engraver::joblog {

std::string ImportSource(const JobRecord& file_job) {
  // A job with host "bench2" and id 17 is named "bench2 job 17".
  return file_job.host + " job " + std::to_string(file_job.id);
}

LogResult<ImportReport> ImportIntoServer(const std::string& uri,
                                         const std::vector<JobRecord>& file_jobs,
                                         const std::vector<PlateVoid>& voided, bool allow_repeat,
                                         std::function<void()> waiting) {
  auto server = ServerJobLog::Open(uri, Creation::Existing, {}, std::move(waiting));
  if (!server) {
    return server.error();
  }
  // Import takes allow_repeat before voided, the other order from this function's parameters.
  return server.value().Import(file_jobs, allow_repeat, voided);
}

}  // namespace serial_engraver::joblog
