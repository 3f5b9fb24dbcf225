/*
 * Runs the command line's steps on the job log. It checks the serials for repeats before a write
 * and records a job after one. It also reads every record and finds the log's path. Each step
 * opens the log itself, the check and the read with Creation::Never and the record with
 * Creation::IfMissing. A failed open is wrapped into the same LogResult as a failed query, so one
 * branch reports both. Problems are reported to err in plain words, and the result says what the
 * caller must do next.
 */
#include "cli/JobLogSteps.h"

#include "joblog/JobDescription.h"
#include "joblog/JobLog.h"
#include "joblog/LogLocation.h"

namespace serial_engraver {
namespace {

// Starts every message written to err, so the operator can tell which program spoke.
constexpr std::string_view kCommand = "serial-engraver-cli";

// An operator reads a few jobs; a long list would hide the message.
constexpr std::size_t kJobsNamed = 10;

// One phrase per LogProblem. The return after the switch covers a value outside the listed
// enumerators.
std::string ReasonWords(joblog::LogProblem problem) {
  using joblog::LogProblem;
  switch (problem) {
    case LogProblem::FolderNotMade:
      return "its folder could not be made";
    case LogProblem::CannotOpen:
      return "the log file could not be opened";
    case LogProblem::Corrupt:
      return "the log file is damaged or is not a job log (it was left as it is)";
    case LogProblem::NotAJobLog:
      return "the log file is a database of another program (it was left as it is)";
    case LogProblem::NewerVersion:
      return "the log was written by a newer version of this program";
    case LogProblem::Busy:
      return "another program kept the log locked";
    case LogProblem::DiskFull:
      return "the disk is full";
    case LogProblem::ReadOnly:
      return "the log file cannot be written";
    case LogProblem::Failed:
      return "the log could not be used";
  }
  return "the log could not be used";
}

}  // namespace

// Formats the reason and then the log's detail in parentheses, e.g. "the disk is full (detail)".
std::string LogProblemWords(const joblog::LogError& error) {
  return ReasonWords(error.problem) + " (" + error.detail + ")";
}

// --log wins when given. Otherwise the default location is used, and an empty default gives
// nothing so the caller can refuse.
std::optional<std::filesystem::path> LogPathFor(const std::optional<std::string>& given) {
  if (given) {
    return std::filesystem::path(*given);
  }
  std::filesystem::path path = joblog::DefaultLogPath();
  if (path.empty()) {
    return std::nullopt;
  }
  return path;
}

RepeatCheck CheckRepeats(const std::filesystem::path& log, const PreparedJob& job,
                         bool allow_repeat, std::ostream& err) {
  // A job for which SerialsOf finds no serial range has nothing to repeat, so it is Clear without
  // the log being opened.
  const auto range = joblog::SerialsOf(job);
  if (!range) {
    return RepeatCheck::Clear;
  }
  // Never: a check only reads, so a missing log is reported as unreadable rather than created.
  auto opened = joblog::JobLog::Open(log, joblog::Creation::Never);
  auto earlier = opened ? opened->Overlapping(range->first, range->last)
                        : joblog::LogResult<std::vector<joblog::JobRecord>>(opened.error());
  if (!earlier) {
    err << kCommand
        << ": warning: the job log could not be read, so these serials were not checked against "
        << "earlier jobs: " << LogProblemWords(earlier.error()) << '\n';
    // Unchecked is returned after the warning, and the caller decides whether to go on.
    return RepeatCheck::Unchecked;
  }
  if (earlier.value().empty()) {
    return RepeatCheck::Clear;
  }
  // A single serial prints alone: first 1001 and last 1001 give "1001", while 1001 and 1010 give
  // "1001 to 1010".
  const std::string range_text =
      range->first == range->last
          ? std::to_string(range->first)
          : std::to_string(range->first) + " to " + std::to_string(range->last);
  err << kCommand << ": " << (allow_repeat ? "note: " : "") << "serials " << range_text
      << " were engraved before, by "
      << (earlier.value().size() == 1 ? "this job:\n" : "these jobs:\n");
  // At most kJobsNamed earlier jobs are listed; 13 overlapping jobs print 10 lines and then "and 3
  // more jobs".
  for (std::size_t i = 0; i < earlier.value().size() && i < kJobsNamed; ++i) {
    const joblog::JobRecord& earlier_job = earlier.value()[i];
    err << "  " << joblog::RangeText(earlier_job) << " on " << earlier_job.time << ", file "
        << earlier_job.output_path << '\n';
  }
  if (earlier.value().size() > kJobsNamed) {
    err << "  and " << earlier.value().size() - kJobsNamed << " more jobs\n";
  }
  // With --allow-repeat the same list is shown as a note, and Clear lets the write go ahead.
  if (allow_repeat) {
    err << "Engraving them again (--allow-repeat).\n";
    return RepeatCheck::Clear;
  }
  err << "Nothing was written. Give --allow-repeat to engrave these numbers again.\n";
  return RepeatCheck::Repeated;
}

bool RecordJob(const std::filesystem::path& log, const JobSettings& entries, const PreparedJob& job,
               const joblog::FileDigest& digest, const std::string& output_name,
               std::ostream& err) {
  // IfMissing: recording a written job may make the log, unlike the check before it.
  auto opened = joblog::JobLog::Open(log, joblog::Creation::IfMissing);
  const auto added = opened ? opened->Add(joblog::DescribeJob(entries, job, digest, output_name))
                            : joblog::LogResult<std::int64_t>(opened.error());
  // A false return means the program file already exists but has no record, and the message says
  // both.
  if (!added) {
    err << kCommand << ": the program was written, but the job log " << log.string()
        << " was not updated: " << LogProblemWords(added.error()) << '\n';
    return false;
  }
  return true;
}

std::optional<std::vector<joblog::JobRecord>> ReadWholeLog(const std::filesystem::path& log,
                                                           std::ostream& err) {
  auto opened = joblog::JobLog::Open(log, joblog::Creation::Never);
  auto records =
      opened ? opened->All() : joblog::LogResult<std::vector<joblog::JobRecord>>(opened.error());
  if (!records) {
    err << kCommand << ": the job log could not be read: " << LogProblemWords(records.error())
        << '\n';
    return std::nullopt;
  }
  // The records are moved out of the result rather than copied.
  return std::move(records.value());
}

}  // namespace serial_engraver
