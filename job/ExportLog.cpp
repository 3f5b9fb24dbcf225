#include "job/ExportLog.h"

#include "job/JobLogTarget.h"
#include "job/StreamWrite.h"
#include "joblog/CsvExport.h"
#include "joblog/JobLog.h"

namespace serial_engraver::job {

ExportOutcome ExportLog(const std::optional<std::filesystem::path>& log, const Destination& csv) {
  if (!log) {
    return joblog::LogError{joblog::LogProblem::NoLocation, {}};
  }
  if (csv.stream == nullptr && IsJobLogFile(csv.file, *log)) {
    return WriteFailure{csv.file, TargetProblem::IsTheJobLog, csv.file.parent_path(), 0, false};
  }
  // A missing log is no empty log: an auditor must not read "no jobs" for a typo.
  std::error_code ignored;
  if (!std::filesystem::exists(*log, ignored)) {
    return joblog::LogError{joblog::LogProblem::Missing, log->string() + ": no such file"};
  }
  auto opened = joblog::JobLog::Open(*log, joblog::Creation::Never);
  auto records =
      opened ? opened->All() : joblog::LogResult<std::vector<joblog::JobRecord>>(opened.error());
  if (!records) {
    return records.error();
  }
  const auto write = [&records](std::ostream& out) { joblog::WriteCsv(out, records.value()); };
  if (csv.stream != nullptr) {
    if (auto failure = WriteToStream(*csv.stream, write)) {
      return *failure;
    }
  } else {
    try {
      WriteFileAtomically(csv.file, write);
    } catch (const FileWriteError& error) {
      return error.failure();
    }
  }
  return Exported{records.value().size()};
}

}  // namespace serial_engraver::job
