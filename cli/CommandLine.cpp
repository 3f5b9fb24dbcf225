/*
 * Runs one command line and maps it to an exit status. RunCommandLine first looks for --result
 * json; if it is there, it routes err through a MessageRecorder and builds one JSON answer after
 * the run. RunRequest parses the arguments and hands the run to exactly one handler, checked in
 * this order: help or version, log creation, void or release, import, export, and finally a job.
 * Each handler writes its messages to err and fills the shared CommandResult, which records
 * outcome, problem name, log, file, job and state. A non-null result.recorder is how handlers know
 * the JSON answer will take standard output.
 */
#include "cli/CommandLine.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "Version.h"
#include "cli/CodeWords.h"
#include "cli/CommandResult.h"
#include "cli/JobWords.h"
#include "cli/MessageRecorder.h"
#include "cli/OptionTable.h"
#include "cli/ParseCommandLine.h"
#include "cli/ProblemNames.h"
#include "cli/QuotedText.h"
#include "cli/RefusalWords.h"
#include "job/CreateLog.h"
#include "job/ExportLog.h"
#include "job/ImportLog.h"
#include "job/JobPipeline.h"
#include "job/StreamWrite.h"
#include "job/JobStateChange.h"
#include "job/VoidJob.h"
#include "joblog/BusyWait.h"
#include "joblog/LogError.h"

namespace serial_engraver {
namespace {

// Every message on err starts with this name followed by ": ", and --version prints it before the
// version.
constexpr std::string_view kCommand = "serial-engraver-cli";

// An absent --log gives nullopt. Callers pass that to job::LogPathFor, whose own result may still
// be empty, so each caller checks it again.
std::optional<std::filesystem::path> GivenLog(const CommandRequest& request) {
  if (!request.log) {
    return std::nullopt;
  }
  return std::filesystem::path(*request.log);
}

// "-" means the stream given as out, so "--output -" sends the program there. Any other text is
// taken as a file path.
job::Destination DestinationOf(const std::string& path, std::ostream& out) {
  return path == "-" ? job::Destination::Stream(out) : job::Destination::File(path);
}

// Every product other than Program is worded as "preview". The word names what failed in the
// write-failure sentence.
std::string_view ProductName(job::Product product) {
  return product == job::Product::Program ? "program" : "preview";
}

// A failed write's name: its target's problem, or "WriteFailed" for a write the
// system stopped (the sentence gives the system's reason).
std::string_view WriteFailureName(const WriteFailure& failure) {
  return failure.target ? TargetProblemName(*failure.target) : "WriteFailed";
}

// --help or --version.
ExitStatus AnswerInformation(const CommandRequest& request, std::ostream& out, std::ostream& err) {
  // WriteToStream returns a failure only when writing to out did not work. --help takes priority
  // when both --help and --version are set, and the failure is then worded as the "help" that was
  // lost.
  const auto failure = job::WriteToStream(out, [&request](std::ostream& text) {
    if (request.help) {
      WriteUsage(text);
    } else {
      text << kCommand << ' ' << kVersion << '\n';
    }
  });
  if (!failure) {
    return ExitStatus::Written;
  }
  err << kCommand << ": " << WriteFailureWords(*failure, request.help ? "help" : "version")
      << '\n';
  return ExitStatus::WriteFailed;
}

// --log-export: the whole log as CSV, to a file replaced in one step or to standard output.
ExitStatus ExportWholeLog(const CommandRequest& request, std::ostream& out, std::ostream& err,
                          CommandResult& result) {
  // The file and log names are noted before exporting, so the JSON answer names them even when the
  // export fails.
  result.file = ResultFileName(*request.log_export);
  if (const auto log = job::LogPathFor(GivenLog(request))) {
    result.log = ResultLogName(*log);
  }
  const job::ExportOutcome exported = job::ExportLog(
      job::LogPathFor(GivenLog(request)), DestinationOf(*request.log_export, out),
      request.export_texts ? job::ExportForm::Texts : job::ExportForm::Jobs);
  // A log problem is a refusal (exit 2) only when a known log path is missing. Any other read
  // problem counts as a failed write (exit 1).
  if (const auto* problem = std::get_if<joblog::LogError>(&exported)) {
    result.Problem(joblog::ProblemName(problem->problem));
    if (const auto log = job::LogPathFor(GivenLog(request));
        log && problem->problem == joblog::LogProblem::Missing) {
      err << kCommand << ": " << MissingLogWords(*log) << "; nothing was exported\n";
      return ExitStatus::Refused;
    }
    err << kCommand << ": the job log could not be read: " << LogProblemWords(*problem) << '\n';
    return ExitStatus::WriteFailed;
  }
  // The log was read, but writing the CSV to its destination failed.
  if (const auto* failure = std::get_if<WriteFailure>(&exported)) {
    result.Problem(WriteFailureName(*failure));
    err << kCommand << ": " << WriteFailureWords(*failure, "job log") << '\n';
    return ExitStatus::WriteFailed;
  }
  result.outcome = "exported";
  return ExitStatus::Written;
}

// What a run says when the log has kept it waiting for a second: a file log
// another program keeps locked, or a registry whose lock another station holds.
std::function<void()> WaitingNotice(std::ostream& err, std::optional<std::filesystem::path> log,
                                    std::chrono::milliseconds limit) {
  // The notice holds err by reference, so it must not be called after that stream is gone. The
  // limit is cut down to whole seconds: 1500 ms is shown as "1 s".
  return [&err, log = std::move(log), limit] {
    err << kCommand << ": waiting for " << (log ? JobLogName(*log) : std::string("the job log"))
        << ", which another program keeps locked (up to "
        << std::chrono::duration_cast<std::chrono::seconds>(limit).count() << " s)...\n";
    // Flushing makes the notice appear while the wait is still going on, not after it ends.
    err.flush();
  };
}

// --log-import: a station's job log file copied into the registry on a server,
// all or none. Where each job went is the output; the rest are messages.
ExitStatus ImportStationLog(const CommandRequest& request, std::ostream& out, std::ostream& err,
                            CommandResult& result) {
  const std::filesystem::path file(*request.log_import);
  const auto registry = job::LogPathFor(GivenLog(request));
  result.file = ResultFileName(file.string());
  if (registry) {
    result.log = ResultLogName(*registry);
  }
  // The waiting notice uses the busy timeout of the job log layer, so the seconds it shows match
  // the wait the import allows.
  const job::ImportOutcome outcome = job::ImportLog(
      registry, file, request.allow_repeat, WaitingNotice(err, registry, joblog::kBusyTimeout));
  // An import refusal is exit 2, and its name is recorded for the JSON answer.
  if (const auto* refusal = std::get_if<job::ImportRefusal>(&outcome)) {
    result.Problem(ImportRefusalName(*refusal));
    err << kCommand << ": " << ImportRefusalWords(*refusal) << '\n';
    return ExitStatus::Refused;
  }
  if (const auto* problem = std::get_if<joblog::LogError>(&outcome)) {
    result.Problem(joblog::ProblemName(problem->problem));
    // A missing log is read as "no registry there yet" only when its detail mentions the registry
    // tables. Any other missing file, such as the station's own log, falls through to the general
    // message below and exits 1.
    if (problem->problem == joblog::LogProblem::Missing && registry &&
        problem->detail.find("registry tables") != std::string::npos) {
      err << kCommand << ": " << MissingLogWords(*registry)
          << "; nothing was copied. Give --create-log to make the registry there.\n";
      return ExitStatus::Refused;
    }
    err << kCommand << ": nothing was copied from " << JobLogName(file) << ": "
        << LogProblemWords(*problem) << '\n';
    // A registry another station kept locked is a refusal, as for a job: try again.
    return problem->problem == joblog::LogProblem::Busy ? ExitStatus::Refused
                                                        : ExitStatus::WriteFailed;
  }
  // After the refusal and error cases, the only alternative left is the report.
  const auto& report = std::get<joblog::ImportReport>(outcome);
  // Clashing job ids are noted for JSON whether or not the copy went ahead.
  for (const joblog::ImportClash& clash : report.clashes) {
    result.clashing.push_back(clash.job.id);
  }
  // Nothing copied means exit 2. The clash words are still written first, and their last argument
  // tells them whether the copy happened.
  if (!report.copied) {
    result.Problem("ImportClash");
  }
  if (!report.clashes.empty()) {
    WriteImportClashWords(err, kCommand, file, report.clashes, report.copied);
  }
  if (!report.copied) {
    return ExitStatus::Refused;
  }
  result.outcome = "imported";
  result.imported = report.jobs;
  // The recorder is set only on RunCommandLine's JSON path, so here the imported jobs travel in
  // the JSON answer instead.
  if (result.recorder != nullptr) {
    // The answer lists where every job went: standard output holds it alone.
    err << kCommand << ": " << ImportSummaryWords(report.jobs, file, *registry) << '\n';
    return ExitStatus::Written;
  }
  // The job list goes to out. The summary goes to err afterwards, whether or not the list could be
  // written.
  const auto failure = job::WriteToStream(
      out, [&report](std::ostream& text) { WriteImportedJobs(text, report.jobs); });
  err << kCommand << ": " << ImportSummaryWords(report.jobs, file, *registry) << '\n';
  if (failure) {
    // The jobs are in the registry; only the list of where they went is lost.
    result.Problem(WriteFailureName(*failure));
    err << kCommand << ": " << WriteFailureWords(*failure, "list of imported jobs") << '\n';
    return ExitStatus::WriteFailed;
  }
  return ExitStatus::Written;
}

// --void JOB --plates: some plates of a logged job were scrapped; their serials
// stay taken, the rest of the job stays as it was.
ExitStatus VoidLoggedPlates(const CommandRequest& request, const std::optional<std::filesystem::path>& log,
                            std::int64_t number, std::ostream& err, CommandResult& result) {
  // Only the plates listed with --plates are voided, and all of them use the one --reason text.
  const job::PlateVoidOutcome outcome =
      job::VoidPlates(log, number, request.void_plates, *request.void_reason);
  if (const auto* problem = std::get_if<joblog::LogError>(&outcome)) {
    result.Problem(joblog::ProblemName(problem->problem));
    if (log && problem->problem == joblog::LogProblem::Missing) {
      err << kCommand << ": " << MissingLogWords(*log) << "; nothing was changed\n";
      return ExitStatus::Refused;
    }
    err << kCommand << ": no plate of job " << number
        << " was marked void: " << LogProblemWords(*problem) << '\n';
    return ExitStatus::WriteFailed;
  }
  // After the LogError case, the outcome is the plate answer. Its refusal field decides the
  // result, and None means the plates were voided.
  const auto& answer = std::get<joblog::PlateVoidAnswer>(outcome);
  using joblog::PlateVoidRefusal;
  if (answer.refusal == PlateVoidRefusal::NoSuchJob) {
    result.Problem("NoSuchJob");
    err << kCommand << ": " << (log ? JobLogName(*log) : std::string("the job log"))
        << " has no job " << number << "; nothing was changed\n";
    return ExitStatus::Refused;
  }
  if (answer.refusal != PlateVoidRefusal::None) {
    const bool job_state = answer.refusal == PlateVoidRefusal::JobNotWritten;
    // JobNotWritten is named "WrongState" so that it matches whole-job changes. PlateOutside keeps
    // its own name, and every other refusal is named "PlateVoidAlready".
    result.Problem(job_state ? "WrongState"
                   : answer.refusal == PlateVoidRefusal::PlateOutside ? "PlateOutside"
                                                                      : "PlateVoidAlready");
    if (job_state) {
      result.state = answer.state;
    }
    err << kCommand << ": " << PlateVoidRefusalWords(answer, number) << "; nothing was changed\n";
    return ExitStatus::Refused;
  }
  // Both outcome and state become kVoid. The voided plate numbers are copied into the result so
  // the answer names them.
  result.outcome = joblog::kVoid;
  result.state = result.outcome;
  result.reason = *request.void_reason;
  result.plates = request.void_plates;
  return ExitStatus::Written;
}

// --void: a logged job's plates were scrapped; its serials stay taken.
// --release: a reserved or failed job's program was never cut; its serials are free.
ExitStatus ChangeLoggedJob(const CommandRequest& request, std::ostream& err,
                           CommandResult& result) {
  const auto log = job::LogPathFor(GivenLog(request));
  const bool release = request.release_job.has_value();
  // --release takes priority when it is set; otherwise the --void text is read. For example,
  // "--release 42" gives job number 42.
  const std::int64_t number = std::stoll(release ? *request.release_job : *request.void_job);
  result.job = number;
  if (log) {
    result.log = ResultLogName(*log);
  }
  // A non-empty --plates list sends the run to the plate-level void instead of a whole-job change.
  if (!request.void_plates.empty()) {
    return VoidLoggedPlates(request, log, number, err, result);
  }
  const job::StateChangeOutcome outcome =
      job::ChangeJobState(log, number, *request.void_reason,
                          release ? job::StateChange::Release : job::StateChange::Void);
  // A missing log at a known path is a refusal; other log errors are failed writes, as in the
  // export.
  if (const auto* problem = std::get_if<joblog::LogError>(&outcome)) {
    result.Problem(joblog::ProblemName(problem->problem));
    if (log && problem->problem == joblog::LogProblem::Missing) {
      err << kCommand << ": " << MissingLogWords(*log) << "; nothing was changed\n";
      return ExitStatus::Refused;
    }
    err << kCommand << ": job " << number << (release ? " was not released: " : " was not marked void: ")
        << LogProblemWords(*problem) << '\n';
    return ExitStatus::WriteFailed;
  }
  if (std::holds_alternative<job::NoSuchJob>(outcome)) {
    result.Problem("NoSuchJob");
    err << kCommand << ": " << (log ? JobLogName(*log) : std::string("the job log"))
        << " has no job " << number << "; nothing was changed\n";
    return ExitStatus::Refused;
  }
  // The job's current state is recorded so the JSON answer shows why the change was refused.
  if (const auto* wrong = std::get_if<job::WrongState>(&outcome)) {
    result.Problem("WrongState");
    result.state = wrong->state;
    err << kCommand << ": " << WrongStateWords(*wrong, release) << "; nothing was changed\n";
    return ExitStatus::Refused;
  }
  // On success, state mirrors the outcome. Only a release prints a confirmation; a void says
  // nothing on success.
  result.outcome = release ? joblog::kReleased : joblog::kVoid;
  result.state = result.outcome;
  result.reason = *request.void_reason;
  if (release) {
    err << kCommand << ": job " << number << " is released: its numbers are free again\n";
  }
  return ExitStatus::Written;
}

// --create-log: makes the log when it is not there. Nothing when it is there now
// and the command goes on, else how the command ends.
std::optional<ExitStatus> MakeRequestedLog(const CommandRequest& request, std::ostream& err,
                                           CommandResult& result) {
  const auto log = job::LogPathFor(GivenLog(request));
  // CreateLog reports whether it made the log or found one already there. Any error is a refusal
  // here, with exit 2.
  const job::CreateLogOutcome made = job::CreateLog(log);
  if (log) {
    result.log = ResultLogName(*log);
  }
  if (const auto* problem = std::get_if<joblog::LogError>(&made)) {
    result.Problem(joblog::ProblemName(problem->problem));
    err << kCommand << ": " << (log ? JobLogName(*log) : std::string("the job log"))
        << " was not made: " << LogProblemWords(*problem) << ". Nothing was written.\n";
    return ExitStatus::Refused;
  }
  result.outcome = "log-made";
  // made is false when the log was already there.
  result.made = std::get<job::LogMade>(made) == job::LogMade::Made;
  if (std::get<job::LogMade>(made) == job::LogMade::Made) {
    err << kCommand << ": made a new, empty job log: " << JobLogName(*log) << '\n';
  } else if (!request.output && !request.preview && !request.log_import) {
    err << kCommand << ": " << JobLogName(*log)
        << " is a job log already; it was left as it is\n";
  }
  // nullopt tells RunRequest to continue. With nothing else asked, it then ends with Written.
  return std::nullopt;
}

// The refusal's name for --result json: the name of its reason's enum value, or
// of its type where it has no enum.
std::string_view RefusalName(const job::Refused& refused) {
  // The checks follow the alternatives of the refusal reason. The last line assumes the only one
  // left is a no-drawing reason; std::get throws if the reason is something else.
  if (const auto* problem = std::get_if<JobProblem>(&refused.reason)) {
    return JobProblemName(*problem);
  }
  if (const auto* target = std::get_if<job::TargetRefusal>(&refused.reason)) {
    return TargetProblemName(target->problem);
  }
  if (const auto* problem = std::get_if<joblog::LogError>(&refused.reason)) {
    return joblog::ProblemName(problem->problem);
  }
  if (std::holds_alternative<job::Taken>(refused.reason)) {
    return "Taken";
  }
  if (std::holds_alternative<job::Cancelled>(refused.reason)) {
    return "Cancelled";
  }
  if (const auto* problem = std::get_if<FixtureProblem>(&refused.reason)) {
    return FixtureFaultName(problem->fault);
  }
  if (const auto* problem = std::get_if<CodeProblem>(&refused.reason)) {
    return CodeProblemName(problem->kind);
  }
  if (const auto* breach = std::get_if<RuleBreach>(&refused.reason)) {
    // A breach that points to a rule row is named after that row's limit. A breach without a row
    // gets the general name.
    return breach->row != nullptr ? RuleLimitName(breach->row->limit) : "RuleBreach";
  }
  return NoDrawingName(std::get<preview::NoDrawingReason>(refused.reason));
}

// The refusal's words; a target that cannot be written is a failed write, as
// it always was for the command line.
ExitStatus ReportRefusal(const job::Refused& refused,
                         const std::optional<std::filesystem::path>& log, Units units,
                         std::string_view slot_list, std::ostream& err,
                         CommandResult& result) {
  // The problem name is recorded before any branch runs, so every refusal has one in the JSON
  // answer.
  result.Problem(RefusalName(refused));
  if (const auto* problem = std::get_if<FixtureProblem>(&refused.reason)) {
    err << kCommand << ": " << FixtureProblemWords(*problem, units, slot_list)
        << "; nothing was written\n";
    return ExitStatus::Refused;
  }
  if (const auto* problem = std::get_if<JobProblem>(&refused.reason)) {
    // The advice follows the problem's words after a single space, and only when there is advice.
    const std::string advice = JobProblemAdvice(*problem);
    err << kCommand << ": " << JobProblemWords(*problem, units) << (advice.empty() ? "" : " ")
        << advice << '\n';
    return ExitStatus::Refused;
  }
  if (const auto* target = std::get_if<job::TargetRefusal>(&refused.reason)) {
    // A target refused before anything was written is worded as a failed write with an empty noun,
    // and it exits 1 rather than 2.
    err << kCommand << ": "
        << WriteFailureWords({target->path, target->problem, target->folder, 0, false}, "")
        << '\n';
    return ExitStatus::WriteFailed;
  }
  if (const auto* problem = std::get_if<joblog::LogError>(&refused.reason)) {
    err << kCommand << ": " << LogRefusalWords(*problem, log) << '\n';
    return ExitStatus::Refused;
  }
  if (const auto* taken = std::get_if<job::Taken>(&refused.reason)) {
    // WriteTakenWords writes the whole message itself, command name included.
    WriteTakenWords(err, kCommand, taken->repeated);
    return ExitStatus::Refused;
  }
  if (std::holds_alternative<job::Cancelled>(refused.reason)) {
    err << kCommand << ": the wait for the job log was stopped; nothing was written\n";
    return ExitStatus::Refused;
  }
  if (const auto* problem = std::get_if<CodeProblem>(&refused.reason)) {
    err << kCommand << ": " << CodeProblemWords(*problem, units) << '\n';
    return ExitStatus::Refused;
  }
  if (const auto* breach = std::get_if<RuleBreach>(&refused.reason)) {
    err << kCommand << ": " << RuleBreachWords(*breach) << '\n';
    return ExitStatus::Refused;
  }
  err << kCommand << ": no preview: "
      << NoDrawingWords(std::get<preview::NoDrawingReason>(refused.reason), units) << '\n';
  return ExitStatus::Refused;
}

// Used when the program reached its place but its record in the log could not be written. It names
// the log path when one is known, else "the job log".
void ReportNotRecorded(const CommandRequest& request, const joblog::LogError& problem,
                       std::ostream& err) {
  err << kCommand << ": the program was written, but ";
  if (const auto log = job::LogPathFor(GivenLog(request))) {
    err << JobLogName(*log);
  } else {
    err << "the job log";
  }
  err << " was not updated: " << LogProblemWords(problem) << '\n';
}

// Every branch exits 1. When the failed job was left unrecorded, its reserved number is noted.
ExitStatus ReportWriteFailure(const CommandRequest& request, const job::WriteFailed& failed,
                              std::ostream& err, CommandResult& result) {
  result.Problem(WriteFailureName(failed.failure));
  if (failed.not_recorded) {
    result.job = failed.job;  // reserved, and left so
  }
  err << kCommand << ": " << WriteFailureWords(failed.failure, ProductName(failed.product))
      << '\n';
  // The failure's own words say when its file was replaced; name the ones before it.
  for (const job::Product product : failed.replaced) {
    if (product == failed.product) {
      continue;
    }
    const std::string path = product == job::Product::Program ? *request.output : *request.preview;
    if (path != "-") {
      err << kCommand << ": " << Quoted(path) << " was replaced with the new content\n";
    }
  }
  // not_recorded alone does not say whether the program was written; program_in_place decides
  // which message applies.
  if (failed.not_recorded && failed.program_in_place) {
    ReportNotRecorded(request, *failed.not_recorded, err);
  } else if (failed.not_recorded) {
    // Nothing reached its place, but the log could not be told so either (a full
    // disk fails both): the reservation stays, its serials taken.
    const auto log = job::LogPathFor(GivenLog(request));
    err << kCommand << ": the program was not written, and "
        << (log ? JobLogName(*log) : std::string("the job log"))
        << " could not record that: " << LogProblemWords(*failed.not_recorded) << ". Job "
        << failed.job << " stays reserved there, its serials taken; once you are sure the "
        << "program was never cut, free them with --release " << failed.job
        << " --reason TEXT\n";
  }
  return ExitStatus::WriteFailed;
}

// A Z direction against the controller's convention is written as asked, but said.
void NoteUnusualZ(const JobSettings& settings, std::ostream& err) {
  // Only a note is written: the settings are not changed, and the suggested --z is the
  // controller's default direction.
  if (!IsUnusualZDirection(settings.controller, settings.zdirection)) {
    return;
  }
  const std::string_view title = TitleOf(settings.controller);
  err << kCommand << ": note: into the work: " << ZSignText(settings.zdirection)
      << ", unusual for " << title << " (its machines usually move away from the work with "
      << ZSignText(ZDirection::Plus) << "); give --z "
      << (DefaultZDirectionFor(settings.controller) == ZDirection::Minus ? "minus" : "plus")
      << " unless this machine is wired the other way\n";
}

// A job that passed its checks, for --result json: its parts and its program's file.
void NoteJobParts(const PreparedJob& job, const CommandRequest& request, CommandResult& result) {
  // job_checked is set even without --result, and the program's file is named whenever --output
  // was given. Its digest is added after writing.
  result.job_checked = true;
  if (request.output) {
    result.program = ResultProgram{ResultFileName(*request.output), std::nullopt};
  }
  if (!request.result) {
    return;  // no one reads them: a large job's parts are not gathered for nothing
  }
  // Parts are numbered from 1 to plate_count inclusive, so a job with 3 plates gives parts 1, 2
  // and 3, each with its own plate text.
  result.parts.reserve(static_cast<std::size_t>(job.plate_count));
  for (int part = 1; part <= job.plate_count; ++part) {
    result.parts.push_back(PartPlacement(job, part, job.PlateText(part)));
  }
}

void NoteWrittenJob(const job::Written& written, CommandResult& result) {
  result.outcome = "written";
  // A job number of 0 or below leaves result.job unset.
  if (written.job > 0) {
    result.job = written.job;  // recorded, or reserved when the record was not completed
  }
  // A digest is stored only when NoteJobParts noted a program, which needs --output.
  if (result.program) {
    result.program->digest = written.program;
  }
}

// A job: every refusal before anything is written, then the program and the
// picture, then the program's record in the log.
ExitStatus RunJob(const CommandRequest& request, std::ostream& out, std::ostream& err,
                  CommandResult& result) {
  // The Z note comes before any check, so it is shown even when the job is then refused.
  NoteUnusualZ(request.settings, err);
  job::JobRequest asked;
  asked.entries = request.settings;
  if (request.output) {
    asked.program = DestinationOf(*request.output, out);
  }
  if (request.preview) {
    asked.picture = DestinationOf(*request.preview, out);
  }
  asked.log = job::LogPathFor(GivenLog(request));
  // Only the default log is made when missing; a --log path that does not exist is left to the log
  // layer to report.
  asked.make_missing_log = !request.log;  // the usual log is made on first use
  // --no-log still checks serials against the log; it only skips recording this job.
  asked.record = !request.no_log;
  asked.allow_repeat = request.allow_repeat;
  // The notice shows the job request's own log_wait, which may differ from the import's timeout.
  asked.waiting = WaitingNotice(err, asked.log, asked.log_wait);
  if (asked.log) {
    result.log = ResultLogName(*asked.log);
  }

  // A check ends in one of three ways: refused, stopped on repeated serials, or ready to write.
  const job::CheckOutcome checked = job::CheckJob(asked);
  if (const auto* refused = std::get_if<job::Refused>(&checked)) {
    return ReportRefusal(*refused, asked.log, asked.entries.units,
                         request.slots_file.value_or(""), err, result);
  }
  // Repeats stop the job with flag false. A Ready job can still carry repeated serials; they are
  // reported below with the flag true, and the job goes on.
  if (const auto* repeats = std::get_if<job::Repeats>(&checked)) {
    result.Problem("Repeats");
    WriteRepeatWords(err, kCommand, repeats->ready.repeated, false);
    return ExitStatus::Refused;
  }
  const auto& ready = std::get<job::Ready>(checked);
  NoteJobParts(ready.job, request, result);
  if (!ready.repeated.empty()) {
    WriteRepeatWords(err, kCommand, ready.repeated, true);
  }

  // Writing can still refuse after the checks passed; such a refusal is reported like one from the
  // checks.
  const job::WriteOutcome outcome = job::WriteJob(asked, ready);
  if (const auto* refused = std::get_if<job::Refused>(&outcome)) {
    return ReportRefusal(*refused, asked.log, asked.entries.units,
                         request.slots_file.value_or(""), err, result);
  }
  if (const auto* failed = std::get_if<job::WriteFailed>(&outcome)) {
    return ReportWriteFailure(request, *failed, err, result);
  }
  const auto& written = std::get<job::Written>(outcome);
  NoteWrittenJob(written, result);
  // The program was written but not recorded, which ends with exit 3 and the log's problem name.
  if (written.not_recorded) {
    result.Problem(joblog::ProblemName(written.not_recorded->problem));
    ReportNotRecorded(request, *written.not_recorded, err);
    return ExitStatus::LogNotUpdated;
  }
  return ExitStatus::Written;
}

// One run, whatever it asks for; its result is noted for --result json.
ExitStatus RunRequest(std::span<const std::string_view> args, std::ostream& out,
                      std::ostream& err, CommandResult& result) {
  CommandRequest request;
  try {
    // ParseCommandLine reports every unusable command line by throwing a Refusal. Only a problem
    // named "Usage" adds the --help hint.
    request = ParseCommandLine(args);
  } catch (const Refusal& refusal) {
    result.Problem(refusal.problem());
    err << kCommand << ": " << refusal.what() << '\n';
    if (refusal.problem() == "Usage") {
      err << "Try '" << kCommand << " --help' for more information.\n";
    }
    return ExitStatus::Refused;
  }
  // An optional that is not set never equals "-". If any product goes to standard output, the JSON
  // answer goes to err instead, so the two are not mixed.
  result.to_standard_error = request.output == "-" || request.preview == "-" ||
                             request.log_export == "-";
  // Help and version take priority over everything else. Void and release come before import,
  // export and job, so for example --void together with --output writes no program.
  if (request.help || request.version) {
    return AnswerInformation(request, out, err);
  }
  if (request.create_log) {
    if (const auto ended = MakeRequestedLog(request, err, result)) {
      return *ended;
    }
    // --create-log by itself ends here with Written.
    if (!request.output && !request.preview && !request.log_import) {
      return ExitStatus::Written;
    }
  }
  if (request.void_job || request.release_job) {
    return ChangeLoggedJob(request, err, result);
  }
  if (request.log_import) {
    return ImportStationLog(request, out, err, result);
  }
  if (request.log_export) {
    return ExportWholeLog(request, out, err, result);
  }
  return RunJob(request, out, err, result);
}

// --result json anywhere on the command line, also one refused: a script gets
// its answer for a usage mistake too. Any other value is refused by the option's row.
bool AsksForJson(std::span<const std::string_view> args) {
  // Both "--result=json" and "--result json" count. A trailing "--result" with no value after it
  // does not.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--result=json" ||
        (args[i] == "--result" && i + 1 < args.size() && args[i + 1] == "json")) {
      return true;
    }
  }
  return false;
}

}  // namespace

ExitStatus RunCommandLine(std::span<const std::string_view> args, std::ostream& out,
                          std::ostream& err) {
  CommandResult result;
  // Without JSON, messages go straight to err and no answer object is built.
  if (!AsksForJson(args)) {
    return RunRequest(args, out, err, result);
  }
  // The recorder writes into err's own buffer while keeping the messages. Its MessageFrom then
  // joins the messages from result.message_from onward, dropping the command-name prefix.
  MessageRecorder recorder(*err.rdbuf());
  std::ostream recorded(&recorder);
  result.recorder = &recorder;
  const ExitStatus status = RunRequest(args, out, recorded, result);
  if (status == ExitStatus::Written && result.outcome.empty()) {
    return status;  // --help and --version answer nothing more
  }
  const std::string message =
      recorder.MessageFrom(result.message_from, std::string(kCommand) + ": ");
  const std::string json = ResultJson(result, status, message);
  // The JSON line is written to err itself, not through the recorder.
  if (result.to_standard_error) {
    err << json << '\n';
    return status;
  }
  const auto failure =
      job::WriteToStream(out, [&json](std::ostream& text) { text << json << '\n'; });
  // A lost JSON answer changes the status only when the run succeeded; an earlier failure or
  // refusal keeps its own status.
  if (failure && status == ExitStatus::Written) {
    // The job is done and recorded; only its answer is lost.
    err << kCommand << ": " << WriteFailureWords(*failure, "result") << '\n';
    return ExitStatus::WriteFailed;
  }
  return status;
}

}  // namespace serial_engraver
