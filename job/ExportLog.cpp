#include "job/ExportLog.h"

#include <algorithm>
#include <vector>

#include "job/JobLogTarget.h"
#include "job/StreamWrite.h"
#include "joblog/CsvExport.h"
#include "joblog/OpenRegistry.h"
#include "joblog/ServerAddress.h"

namespace serial_engraver::job {

ExportOutcome ExportLog(const std::optional<std::filesystem::path>& log, const Destination& csv,
                        ExportForm form) {
  if (!log) {
    return joblog::LogError{joblog::LogProblem::NoLocation, {}};
  }
  if (csv.stream == nullptr && IsJobLogFile(csv.file, *log)) {
    return WriteFailure{csv.file, TargetProblem::IsTheJobLog, csv.file.parent_path(), 0, false};
  }
  // A missing log is no empty log: an auditor must not read "no jobs" for a typo.
  std::error_code ignored;
  if (!joblog::IsServerAddress(log->native()) && !std::filesystem::exists(*log, ignored)) {
    return joblog::LogError{joblog::LogProblem::Missing, log->string() + ": no such file"};
  }
  auto opened = joblog::OpenRegistry(*log, joblog::Creation::Never);
  if (!opened) {
    return opened.error();
  }
  if (!opened.value()->exists()) {
    return joblog::LogError{joblog::LogProblem::Missing,
                            joblog::RegistryName(*log) + ": the database has no registry tables"};
  }
  // The plates made void on their own are few: read before the jobs.
  std::vector<joblog::PlateVoid> voided;
  if (form == ExportForm::Texts) {
    auto read = opened.value()->VoidedPlates(std::nullopt);
    if (!read) {
      return read.error();
    }
    voided = std::move(read.value());
  }
  // Row by row from the log to the file: a log of any size in flat memory.
  std::size_t jobs = 0;
  std::size_t texts = 0;
  std::optional<joblog::LogError> unread;
  const auto write = [&](std::ostream& out) {
    jobs = 0;
    texts = 0;
    if (form == ExportForm::Texts) {
      joblog::WriteTextsCsvHeader(out);
    } else {
      joblog::WriteCsvHeader(out);
    }
    auto own = voided.begin();
    unread = opened.value()->ForEachRecord([&](const joblog::JobRecord& record) {
      ++jobs;
      if (form == ExportForm::Jobs) {
        joblog::WriteCsvRow(out, record);
        return;
      }
      while (own != voided.end() && own->job < record.id) {
        ++own;
      }
      const auto mine = std::find_if(own, voided.end(), [&record](const joblog::PlateVoid& each) {
        return each.job != record.id;
      });
      joblog::WriteTextsCsvRows(out, record, {own, mine});
      texts += static_cast<std::size_t>(record.plate_count);
    });
    if (unread) {
      out.setstate(std::ios::badbit);  // a half export is not put in place
    }
  };
  std::optional<WriteFailure> failed;
  if (csv.stream != nullptr) {
    failed = WriteToStream(*csv.stream, write);
  } else {
    try {
      WriteFileAtomically(csv.file, write);
    } catch (const FileWriteError& error) {
      failed = error.failure();
    }
  }
  if (unread) {
    return *unread;
  }
  if (failed) {
    return *failed;
  }
  return Exported{jobs, texts};
}

}  // namespace serial_engraver::job
