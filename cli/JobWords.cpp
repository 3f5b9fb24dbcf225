/*
 * Builds the command line's sentences about the job log, refusals, repeated serials, imports and
 * failed writes. Any text taken from the log goes through Plain or Quoted, so a logged value
 * cannot carry control characters to the terminal. A server address is shown only through
 * joblog::Describe, never as given. Long lists are cut: earlier jobs after kJobsNamed, and
 * repeated ranges after 20, with the rest counted. The Write functions stream whole messages to a
 * given stream, and the Words functions return one sentence for the caller to place.
 */
#include "cli/JobWords.h"

#include <cstring>

#include "cli/QuotedText.h"
#include "joblog/JobDescription.h"
#include "joblog/ServerAddress.h"

namespace serial_engraver {
namespace {

// An operator reads a few jobs; a long list would hide the message.
constexpr std::size_t kJobsNamed = 10;

// One sentence per LogProblem, some of which tell the operator what to give or do next. The return
// after the switch covers any value not listed.
std::string ReasonWords(joblog::LogProblem problem) {
  using joblog::LogProblem;
  switch (problem) {
    case LogProblem::NoLocation:
      return "there is no home folder to keep the job log in (give --log PATH)";
    case LogProblem::FolderNotMade:
      return "its folder could not be made";
    case LogProblem::CannotOpen:
      return "the log file could not be opened";
    case LogProblem::Corrupt:
      return "the log file is damaged or is not a job log (it was left as it is)";
    case LogProblem::NotAJobLog:
      return "the file is not a job log: it is empty or a database of another program (it was left "
             "as it is)";
    case LogProblem::HardLinked:
      return "the log file has more than one name (a hard link), and SQLite keeps one "
             "write-ahead file per name, so each name would guard the serials apart (it was left "
             "as it is; remove the other names so that the log has one)";
    case LogProblem::Missing:
      return "there is no job log there";
    case LogProblem::NoSuchJob:
      return "the log has no such job";
    case LogProblem::NewerVersion:
      return "the log was written by a newer version of this program";
    case LogProblem::Busy:
      return "another program kept the log locked";
    case LogProblem::Cancelled:
      return "the wait for the locked log was stopped";
    case LogProblem::DiskFull:
      return "the disk is full";
    case LogProblem::ReadOnly:
      return "the log file cannot be written";
    case LogProblem::UnreadableAddress:
      return "the server's address cannot be read (give it as postgresql://user@host/database; "
             "it is not repeated here, as it may hold a password)";
    case LogProblem::NoDatabase:
      return "the server's address names no database (give it as "
             "postgresql://user@host/database)";
    case LogProblem::ServerUnreachable:
      return "its server could not be reached";
    case LogProblem::ServerRefused:
      return "its server refused";
    case LogProblem::NoRegistry:
      return "the server has no registry tables and this user may not make them (have its "
             "administrator run registry.sql)";
    case LogProblem::Failed:
      return "the log could not be used";
  }
  return "the log could not be used";
}

// The endpoints are rendered by repeated.Text. A single serial prints alone, two neighbours are
// joined by "and", and a longer range by "to"; for example 1001–1002 gives "1001 and 1002", and
// 1001–1010 gives "1001 to 1010".
std::string RangeWords(const joblog::SerialRange& range, const job::RepeatedSerials& repeated) {
  const std::string first = repeated.Text(range.first);
  if (range.first == range.last) {
    return first;
  }
  return first + (range.last == range.first + 1 ? " and " : " to ") +
         repeated.Text(range.last);
}

// A logged text as it is, or quoted with its control characters escaped when it
// has any: a value from the log never moves the terminal's cursor or forges a line.
std::string Plain(const std::string& text) {
  // The byte is cast to unsigned char, so bytes of 0x80 and above (as in UTF-8) stay negative-free
  // and are not taken for control characters. Only bytes below 0x20 and DEL cause quoting.
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') {
      return Quoted(text);
    }
  }
  return text;
}

// "job 7: 1001 to 1010 on 2026-05-04T13:02:11Z, file '/jobs/a.gc'", and the
// state of a job whose program was not confirmed written.
void WriteEarlierJobs(std::ostream& err, const std::vector<joblog::JobRecord>& jobs,
                      std::string_view indent = "  ", std::string_view kind = "job ") {
  // At most kJobsNamed jobs are printed, and the rest are counted in the singular or plural; 11
  // jobs give 10 lines and "and 1 more job".
  for (std::size_t i = 0; i < jobs.size() && i < kJobsNamed; ++i) {
    const joblog::JobRecord& earlier = jobs[i];
    err << indent << kind << earlier.id << ": " << Plain(joblog::RangeText(earlier)) << " on "
        << Plain(earlier.time) << ", file " << Quoted(earlier.output_path);
    // A written job gets no note, a reserved one a fixed warning, and any other state is shown
    // quoted as the log holds it.
    if (earlier.state == joblog::kReserved) {
      err << " (reserved, not confirmed written)";
    } else if (earlier.state != joblog::kWritten) {
      err << " (" << Quoted(earlier.state) << ')';
    }
    err << '\n';
  }
  if (const std::size_t more = jobs.size(); more > kJobsNamed) {
    err << indent << "and " << more - kJobsNamed << (more - kJobsNamed == 1 ? " more job\n" : " more jobs\n");
  }
}

}  // namespace

// A server is named through Describe and a file by its quoted path, so the log can be named safely
// in any message.
std::string JobLogName(const std::filesystem::path& log) {
  if (joblog::IsServerAddress(log.native())) {
    // Never the address as given: it may hold a password.
    return "the job log on the server " + Quoted(joblog::Describe(log.native()));
  }
  return "the job log " + Quoted(log.string());
}

// For a server, a missing log means its database lacks the registry tables, so the wording differs
// from a missing file.
std::string MissingLogWords(const std::filesystem::path& log) {
  const std::string what = joblog::IsServerAddress(log.native())
                               ? " has no registry tables (the database holds no job log)"
                               : " does not exist";
  return JobLogName(log) + what;
}

// The target state is kReleased for --release and kVoid for --void. Reaching it already is stated
// simply, and any other state gets the reason that action cannot apply.
std::string WrongStateWords(const job::WrongState& wrong, bool release) {
  const std::string job = "job " + std::to_string(wrong.job);
  const std::string& state = wrong.state;
  if (state == (release ? joblog::kReleased : joblog::kVoid)) {
    return job + " is " + state + " already";
  }
  if (release) {
    return job + " is " + Plain(state) +
           ": its program may have been cut, so its numbers stay taken (mark it void with "
           "--void if its plates were scrapped)";
  }
  return job + " is " + Plain(state) +
         ": its program was never written and its numbers are free, so it cannot be marked void";
}

// Each refusal gives its own sentence, and NoSuchJob and None fall through to "the log has no job
// N". A plate_count of 1 reads "which has plate 1 only", while 4 reads "which has plates 1 to 4".
std::string PlateVoidRefusalWords(const joblog::PlateVoidAnswer& answer, std::int64_t job) {
  const std::string named = "job " + std::to_string(job);
  const std::string plate = "plate " + std::to_string(answer.plate);
  switch (answer.refusal) {
    case joblog::PlateVoidRefusal::JobNotWritten:
      return named + " is " + Plain(answer.state) +
             ": only plates of a written or reserved job can be marked void";
    case joblog::PlateVoidRefusal::PlateOutside:
      return plate + " is not a plate of " + named +
             (answer.plate_count == 1 ? ", which has plate 1 only"
                                      : ", which has plates 1 to " +
                                            std::to_string(answer.plate_count));
    case joblog::PlateVoidRefusal::PlateVoidAlready:
      return plate + " of " + named + " is void already";
    case joblog::PlateVoidRefusal::NoSuchJob:
    case joblog::PlateVoidRefusal::None:
      break;
  }
  return "the log has no " + named;
}

// There are three cases: no place for a log, a missing log at a known path (which offers
// --create-log), and any other problem. Each sentence states that nothing was written.
std::string LogRefusalWords(const joblog::LogError& error,
                            const std::optional<std::filesystem::path>& log) {
  if (error.problem == joblog::LogProblem::NoLocation) {
    return "the serials cannot be checked: " + LogProblemWords(error) + "; nothing was written";
  }
  // Missing without a path falls to the general sentence below, which then says "the job log"
  // because no name is known.
  if (error.problem == joblog::LogProblem::Missing && log) {
    return MissingLogWords(*log) +
           ", so the serials cannot be checked. Nothing was written and nothing was made. Give "
           "--create-log to make a new, empty job log there, or name the right one with --log.";
  }
  return (log ? JobLogName(*log) : std::string("the job log")) +
         " cannot be used, so the serials cannot be checked: " + LogProblemWords(error) +
         ". Nothing was written. Name another job log with --log PATH.";
}

// The verb and "serial/serials" follow taken.count(), while "this job/these jobs" follows the
// number of earlier jobs, so each agrees on its own.
void WriteTakenWords(std::ostream& err, std::string_view command,
                     const job::RepeatedSerials& taken) {
  err << command << ": " << (taken.count() == 1 ? "serial " : "serials ")
      << RepeatedSerialsWords(taken) << (taken.count() == 1 ? " was" : " were")
      << " taken by another run after this job was checked, by "
      << (taken.earlier.size() == 1 ? "this job:\n" : "these jobs:\n");
  WriteEarlierJobs(err, taken.earlier);
  err << "Nothing was written. Give --allow-repeat to engrave these numbers again.\n";
}

// The return after the switch covers a value outside the two listed refusals.
std::string ImportRefusalWords(job::ImportRefusal refusal) {
  switch (refusal) {
    case job::ImportRefusal::LogIsNotAServer:
      return "--log-import copies into the registry on a server: give --log with its address "
             "(postgresql://user@host/database)";
    case job::ImportRefusal::SourceIsAServer:
      return "--log-import copies a station's job log file: give the file's path, not a server's "
             "address";
  }
  return "the import cannot be done";
}

// Each clash is printed with two indented lists, of registry holders and of holders in the same
// file. Each list is capped by WriteEarlierJobs, but every clashing job itself is printed.
void WriteImportClashWords(std::ostream& err, std::string_view command,
                           const std::filesystem::path& file,
                           const std::vector<joblog::ImportClash>& clashes, bool allowed) {
  err << command << ": " << clashes.size() << (clashes.size() == 1 ? " job of " : " jobs of ")
      << JobLogName(file) << " engraved numbers that other jobs engraved before:\n";
  // Every clashing job is named, so that each can be looked into before a repeat is agreed.
  for (const joblog::ImportClash& clash : clashes) {
    err << "  file job " << clash.job.id << ": " << Plain(joblog::RangeText(clash.job)) << " on "
        << Plain(clash.job.time) << ", file " << Quoted(clash.job.output_path) << ", repeats numbers of\n";
    WriteEarlierJobs(err, clash.registry_holders, "    ", "registry job ");
    WriteEarlierJobs(err, clash.file_holders, "    ", "file job ");
  }
  if (allowed) {
    err << "Copying them as agreed repeats (--allow-repeat).\n";
  } else {
    err << "Nothing was copied. Give --allow-repeat to copy these jobs as agreed repeats.\n";
  }
}

// moved_on is tested before earlier, so a job copied before that has since changed shows its new
// state. "an agreed repeat" is shown only for a newly copied job.
void WriteImportedJobs(std::ostream& out, const std::vector<joblog::ImportedJob>& jobs) {
  for (const joblog::ImportedJob& job : jobs) {
    out << "file job " << job.file_id << " is registry job " << job.registry_id;
    if (job.moved_on) {
      out << " (copied before, now " << Plain(job.state) << ")";
    } else if (job.earlier) {
      out << " (copied before)";
    } else if (job.repeat) {
      out << " (an agreed repeat)";
    }
    out << '\n';
  }
}

// A job counts as earlier only when it did not move on, so no job is counted twice. For example, 6
// jobs with 2 copied before and unchanged and 1 moved on give "copied 3 jobs".
std::string ImportSummaryWords(const std::vector<joblog::ImportedJob>& jobs,
                               const std::filesystem::path& file,
                               const std::filesystem::path& registry) {
  std::size_t earlier = 0;
  std::size_t moved_on = 0;
  for (const joblog::ImportedJob& job : jobs) {
    earlier += job.earlier && !job.moved_on ? 1 : 0;
    moved_on += job.moved_on ? 1 : 0;
  }
  const std::size_t copied = jobs.size() - earlier - moved_on;
  std::string words = "copied " + std::to_string(copied) + (copied == 1 ? " job" : " jobs") +
                      " from " + JobLogName(file) + " to " + JobLogName(registry);
  if (earlier > 0) {
    words += "; " + std::to_string(earlier) +
             (earlier == 1 ? " job was copied before and left as it was"
                           : " jobs were copied before and left as they were");
  }
  if (moved_on > 0) {
    words += "; " + std::to_string(moved_on) + (moved_on == 1 ? " job" : " jobs") +
             " copied before given the state the station has since recorded";
  }
  return words;
}

// An empty detail leaves the reason alone, with no empty parentheses.
std::string LogProblemWords(const joblog::LogError& error) {
  const std::string reason = ReasonWords(error.problem);
  return error.detail.empty() ? reason : reason + " (" + error.detail + ")";
}

std::string RepeatedSerialsWords(const job::RepeatedSerials& repeated) {
  // A listed job's repeats are single texts, as many as its list: the message
  // names the first of them and counts the rest.
  constexpr std::size_t kRangesNamed = 20;
  // More than 20 ranges print the first 20 separated by commas and then the rest counted, e.g. 25
  // give "… and 5 more". Up to 20, the last is joined by "and", so three read "a, b and c".
  if (const std::size_t all = repeated.ranges.size(); all > kRangesNamed) {
    std::string words;
    for (std::size_t i = 0; i < kRangesNamed; ++i) {
      words += (i == 0 ? "" : ", ") + RangeWords(repeated.ranges[i], repeated);
    }
    return words + " and " + std::to_string(all - kRangesNamed) + " more";
  }
  std::string words;
  for (std::size_t i = 0; i < repeated.ranges.size(); ++i) {
    if (i > 0) {
      words += i + 1 == repeated.ranges.size() ? " and " : ", ";
    }
    words += RangeWords(repeated.ranges[i], repeated);
  }
  return words;
}

void WriteRepeatWords(std::ostream& err, std::string_view command,
                      const job::RepeatedSerials& repeated, bool allowed) {
  // With --allow-repeat the same message becomes a note, and only the last line changes.
  err << command << ": " << (allowed ? "note: " : "")
      << (repeated.count() == 1 ? "serial " : "serials ") << RepeatedSerialsWords(repeated)
      << (repeated.count() == 1 ? " was" : " were") << " engraved before, by "
      << (repeated.earlier.size() == 1 ? "this job:\n" : "these jobs:\n");
  WriteEarlierJobs(err, repeated.earlier);
  if (allowed) {
    err << "Engraving them again (--allow-repeat).\n";
  } else {
    err << "Nothing was written. Give --allow-repeat to engrave these numbers again.\n";
  }
}

// The folder is put into the sentence only for problems that concern the folder itself.
std::string TargetProblemWords(TargetProblem problem, const std::filesystem::path& folder) {
  switch (problem) {
    case TargetProblem::NoFileName:
      return "the file name is empty";
    case TargetProblem::PathTooLong:
      return "the name is too long: the path or one of its names is longer than the system allows";
    case TargetProblem::FolderMissing:
      return "the folder " + Quoted(folder.string()) + " does not exist";
    case TargetProblem::FolderIsAFile:
      return "a part of the folder " + Quoted(folder.string()) + " is a file, not a folder";
    case TargetProblem::LinkLoop:
      return "too many levels of symbolic links";
    case TargetProblem::UnsafeLink:
      return "it is a symbolic link in a shared folder, owned by neither the folder's owner nor "
             "this user, so it is not followed";
    case TargetProblem::IsAFolder:
      return "it is a folder, not a file";
    case TargetProblem::SpecialFile:
      return "it is not a regular file (a device or other special file), so it is not replaced";
    case TargetProblem::PermissionDenied:
      return "the folder " + Quoted(folder.string()) + " cannot be written to: permission denied";
    case TargetProblem::ReadOnlyFileSystem:
      return "the folder " + Quoted(folder.string()) + " is on a read-only file system";
    case TargetProblem::IsTheJobLog:
      return "it is the job log (or a file kept beside it), which holds the record of every job";
  }
  return "it cannot be written";
}

// An empty path means standard output, and the system's error text is added only when an error
// number was kept.
std::string WriteFailureWords(const WriteFailure& failure, std::string_view what) {
  if (failure.path.empty()) {
    std::string words = "could not write the " + std::string(what) + " to standard output";
    return failure.system_error != 0 ? words + ": " + std::strerror(failure.system_error) : words;
  }
  const std::string path = Quoted(failure.path.string());
  // replaced means the new file is in place but its folder was not flushed, so the sentence opens
  // with "Wrote" and warns of loss on power failure.
  if (failure.replaced) {
    return "Wrote " + path + ", but its folder could not be flushed to disk: " +
           std::strerror(failure.system_error) + "; the new file may be lost if the power fails.";
  }
  std::string reason;
  // The named target problem is used first, then the system error, and then a general reason.
  if (failure.target) {
    reason = TargetProblemWords(*failure.target, failure.folder);
  } else if (failure.system_error != 0) {
    reason = std::strerror(failure.system_error);
  } else {
    reason = "the content could not be written";
  }
  return "Could not write " + path + ": " + reason + ".";
}

}  // namespace serial_engraver
