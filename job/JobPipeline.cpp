#include "job/JobPipeline.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "generator/PrepareJob.h"
#include "generator/ProgramWriter.h"
#include "job/CleanupOnSignal.h"
#include "job/CodeCheck.h"
#include "job/JobLogTarget.h"
#include "job/ProgramDraft.h"
#include "job/StreamWrite.h"
#include "joblog/LogLocation.h"
#include "joblog/DigestLibrary.h"
#include "joblog/OpenRegistry.h"
#include "joblog/ServerAddress.h"
#include "preview/SvgDrawing.h"

namespace serial_engraver::job {
namespace {

namespace fs = std::filesystem;

fs::path FolderOf(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// Why a file destination cannot be written at all, before anything is written.
std::optional<TargetRefusal> RefusedTarget(const std::optional<Destination>& destination,
                                           const std::optional<fs::path>& log) {
  if (!destination || destination->stream != nullptr) {
    return std::nullopt;
  }
  const fs::path& path = destination->file;
  if (log && IsJobLogFile(path, *log)) {
    return TargetRefusal{path, TargetProblem::IsTheJobLog, FolderOf(path)};
  }
  if (const std::optional<TargetProblem> problem = CheckOutputTarget(path)) {
    return TargetRefusal{path, *problem, FolderOf(ResolveOutputTarget(path))};
  }
  return std::nullopt;
}

// A log named on purpose that is not there: refused, and nothing is made.
joblog::LogError MissingLog(const fs::path& log) {
  return {joblog::LogProblem::Missing,
          joblog::IsServerAddress(log.native())
              ? joblog::RegistryName(log) + ": the database has no registry tables"
              : log.string() + ": no such file"};
}

// The record holds the program's SHA-256: without the library that takes it, a
// recorded job is refused before any serial is taken or anything is written.
std::optional<joblog::LogError> DigestMissing() {
  if (auto problem = joblog::DigestLibraryProblem()) {
    return joblog::LogError{joblog::LogProblem::Failed, std::move(*problem)};
  }
  return std::nullopt;
}

// The log's jobs that engraved any of the serials, or why the log could not
// tell. A log that exists and will be added to is opened for writing once, for
// the check and the reservation; any other is only read. A missing log is not
// made here: the usual one is made when the job is reserved, one named on
// purpose refuses the job.
std::optional<joblog::LogError> CheckSerials(const JobRequest& request, Ready& ready) {
  if (!ready.serials) {
    return std::nullopt;
  }
  if (!request.log) {
    return joblog::LogError{joblog::LogProblem::NoLocation, {}};
  }
  if (auto missing = request.record ? DigestMissing() : std::nullopt) {
    return missing;
  }
  // A registry on a server is there to be added to when it has its tables.
  const bool server = joblog::IsServerAddress(request.log->native());
  std::error_code ignored;
  const bool file_exists = !server && fs::exists(*request.log, ignored);
  if (!server && !file_exists) {
    if (!request.make_missing_log) {
      return MissingLog(*request.log);
    }
    // No log yet, so no job engraved any of them; it is made when the job is reserved.
    return std::nullopt;
  }
  const bool writable = request.record && (server || file_exists);
  auto opened = joblog::OpenRegistry(
      *request.log, writable ? joblog::Creation::Existing : joblog::Creation::Never,
      request.stop, request.waiting, request.log_wait);
  if (!opened) {
    return opened.error();
  }
  std::shared_ptr<joblog::Registry> log = std::move(opened.value());
  if (!log->exists() && !request.make_missing_log) {
    return MissingLog(*request.log);
  }
  auto earlier = log->Sharing(joblog::SerialsRecord(ready.job));
  if (!earlier) {
    return earlier.error();
  }
  ready.repeated = FindRepeats(*ready.serials, std::move(earlier.value()), ready.job);
  if (writable) {
    ready.log = std::move(log);
  }
  return std::nullopt;
}

Refused LogRefusal(joblog::LogError error) {
  if (error.problem == joblog::LogProblem::Cancelled) {
    return Refused{Cancelled{}};
  }
  return Refused{std::move(error)};
}

// Writes one product's bytes to a stream; a failure shows in the stream's state.
using Writer = std::function<void(std::ostream&)>;

// Writes the program to a stream, through a digest when the job is recorded, so
// that the record holds the bytes written. A file program is written by
// WriteProgramFile, its digest read back from the new file. A job kept out of the
// log is not digested: the hash would cost as much as a tenth of the whole write.
Writer ProgramWriter(const PreparedJob& job, std::optional<joblog::FileDigest>* digest) {
  if (digest == nullptr) {
    return [&job](std::ostream& out) { WriteProgram(out, job); };
  }
  return [&job, digest](std::ostream& out) {
    joblog::DigestingBuffer digesting(*out.rdbuf());
    std::ostream stream(&digesting);
    try {
      WriteProgram(stream, job);
      stream.flush();
    } catch (const std::ios_base::failure&) {
      stream.setstate(std::ios::badbit);
    }
    if (!stream) {
      out.setstate(std::ios::badbit);  // the destination's failure, reported by its writer
      return;
    }
    *digest = digesting.Finish();
  };
}

// The name the log keeps for where the program went.
std::string OutputName(const Destination& destination) {
  if (destination.stream != nullptr) {
    return "(standard output)";
  }
  std::error_code error;
  const fs::path absolute = fs::absolute(destination.file, error);
  return error ? destination.file.string() : absolute.string();
}

// A job reserved in the log before its program is written.
struct Reserved {
  std::shared_ptr<joblog::Registry> log;
  std::int64_t id = 0;
  bool log_created = false;  // this run made the log's file
};

// Takes the job's serials in the log: the log opened for the check, else the
// log is opened now (and made when missing, if it may be). Serials another run took since the
// check refuse the job; those the check found are the ones the operator (or
// allow_repeat) agreed to engrave again.
std::variant<Reserved, Refused> Reserve(const JobRequest& request, const Ready& ready) {
  if (!request.log) {
    return Refused{joblog::LogError{joblog::LogProblem::NoLocation, {}}};
  }
  if (auto missing = DigestMissing()) {
    return Refused{std::move(*missing)};
  }
  Reserved reserved;
  reserved.log = ready.log;
  if (!reserved.log) {
    auto opened = joblog::OpenRegistry(
        *request.log,
        request.make_missing_log ? joblog::Creation::IfMissing : joblog::Creation::Existing,
        request.stop, request.waiting, request.log_wait);
    if (!opened) {
      return LogRefusal(opened.error());
    }
    reserved.log = std::move(opened.value());
    reserved.log_created = reserved.log->created();
  }
  reserved.log->StopWaitingOn(request.stop);
  std::vector<std::int64_t> accepted;
  for (const joblog::JobRecord& earlier : ready.repeated.earlier) {
    accepted.push_back(earlier.id);
  }
  const joblog::JobRecord record = joblog::DescribeJob(request.entries, ready.job, {},
                                                       OutputName(*request.program));
  auto reservation = reserved.log->Reserve(record, accepted, request.allow_repeat);
  if (!reservation) {
    return LogRefusal(reservation.error());
  }
  if (!reservation->holders.empty()) {
    return Refused{Taken{FindRepeats(*ready.serials, std::move(reservation->holders),
                                     ready.job)}};
  }
  reserved.id = reservation->id;
  return reserved;
}

// Completes the reserved job as written, with the digest of the bytes written.
std::optional<joblog::LogError> Confirm(const JobRequest& request, const Reserved& reserved,
                                        const Ready& ready, const joblog::FileDigest& digest) {
  reserved.log->StopWaitingOn({});  // the program is written: its record is not given up
  const joblog::JobRecord record =
      joblog::DescribeJob(request.entries, ready.job, digest, OutputName(*request.program));
  return reserved.log->Confirm(reserved.id, record);
}

// Why the program was not written, for the log's reason column.
std::string FailureReason(const WriteFailure& failure) {
  std::string where = failure.path.empty() ? "standard output" : failure.path.string();
  if (failure.target) {
    return "not written: the target " + where + " was refused";
  }
  if (failure.system_error != 0) {
    return "not written to " + where + ": " + std::strerror(failure.system_error);
  }
  return "not written to " + where + ": the content could not be written";
}

struct Pending {
  Product product;
  const Destination* destination;
  Writer write;  // for a stream, and for a picture's file
};

}  // namespace

std::optional<fs::path> LogPathFor(const std::optional<fs::path>& given) {
  if (given) {
    return given;
  }
  fs::path path = joblog::DefaultLogPath();
  if (path.empty()) {
    return std::nullopt;
  }
  return path;
}

CheckOutcome CheckJob(const JobRequest& given) {
  // The job is dated once: its program and its picture carry the same day even
  // when the check runs across midnight.
  JobRequest request = given;
  if (request.entries.job_date.empty()) {
    request.entries.job_date = CalendarDateText(TodayLocal());
  }
  PrepareResult prepared = PrepareJob(request.entries);
  if (const JobProblem* problem = ProblemOf(prepared)) {
    return Refused{*problem};
  }
  if (const FixtureProblem* problem = FixtureProblemOf(prepared)) {
    return Refused{*problem};
  }
  for (const auto* destination : {&request.program, &request.picture}) {
    if (auto refusal = RefusedTarget(*destination, request.log)) {
      return Refused{std::move(*refusal)};
    }
  }
  Ready ready;
  ready.job = std::move(std::get<PreparedJob>(prepared));
  if (auto refusal = CheckCodeAndRules(request.entries, ready.job)) {
    return std::move(*refusal);
  }
  // The picture is made before anything is written: a job it cannot draw is refused whole.
  if (request.picture) {
    preview::PreviewOutcome outcome = preview::PreviewPlate(request.entries, 1);
    if (!outcome.preview) {
      return Refused{outcome.reason};
    }
    ready.picture = std::move(outcome.preview);
    if (ready.job.fixture.IsFixture()) {
      preview::LoadPreviewOutcome load = preview::PreviewFirstLoad(request.entries);
      if (!load.picture) {
        return Refused{load.reason};
      }
      ready.load_picture = std::move(load.picture);
    }
  }
  if (request.program) {  // a picture alone engraves nothing
    ready.serials = joblog::SerialsOf(ready.job);
    // The program is written while the log is looked at; a refusal drops it.
    if (request.program->stream == nullptr) {
      ready.draft = ProgramDraft::Start(request.program->file, ready.job, request.record);
    }
    // Fail closed: serials that could not be checked are not written.
    if (auto problem = CheckSerials(request, ready)) {
      return LogRefusal(std::move(*problem));
    }
    if (ready.draft) {
      ready.draft->Checked();
    }
  }
  if (!ready.repeated.empty() && !request.allow_repeat) {
    return Repeats{std::move(ready)};
  }
  return ready;
}

namespace {

// One write of a checked job: its products in order, what reached its place, and
// the reserved record completed as the write ended.
class JobWrite {
 public:
  JobWrite(const JobRequest& request, const Ready& ready, std::optional<Reserved> reserved)
      : request_(request), ready_(ready), reserved_(std::move(reserved)) {
    if (request.program) {
      const bool to_file = request.program->stream == nullptr;
      products_.push_back({Product::Program, &*request.program,
                           ProgramWriter(ready.job, reserved_ && !to_file ? &digest_ : nullptr)});
    }
    if (request.picture && ready.picture) {
      products_.push_back({Product::Picture, &*request.picture, [&ready](std::ostream& out) {
                             if (ready.load_picture) {
                               preview::WriteLoadSvg(out, *ready.load_picture);
                             } else {
                               preview::WriteSvg(out, *ready.picture);
                             }
                           }});
    }
  }

  WriteOutcome Run() {
    if (auto failure = MakeFiles()) {
      return std::move(*failure);
    }
    if (auto failure = SendStreams()) {
      return std::move(*failure);
    }
    if (auto failure = CommitFiles()) {
      return std::move(*failure);
    }
    return Finished();
  }

 private:
  // Every file is complete beside its target before any is put in place.
  std::optional<WriteOutcome> MakeFiles() {
    for (const Pending& product : products_) {
      if (product.destination->stream != nullptr) {
        continue;
      }
      if (SignalHeld()) {
        return Fail(product.product, Stopped(product));
      }
      if (product.product == Product::Program) {
        ProgramFile program = TakeProgramFile(product.destination->file);
        if (program.failure) {
          return Fail(product.product, std::move(*program.failure));
        }
        digest_ = std::move(program.digest);
        files_.emplace_back(product.product, std::move(program.file));
        continue;
      }
      try {
        files_.emplace_back(product.product, std::make_unique<PendingFile>(
                                                 product.destination->file, product.write));
      } catch (const FileWriteError& error) {
        return Fail(product.product, error.failure());
      }
    }
    return std::nullopt;
  }

  // The program's file as the check wrote it, else written now; with its digest
  // when the job is recorded.
  ProgramFile TakeProgramFile(const fs::path& target) {
    const bool digest = reserved_.has_value();
    if (ready_.draft) {
      if (auto drafted = ready_.draft->Take(target, digest)) {
        return std::move(*drafted);
      }
    }
    return WriteProgramFile(target, ready_.job, digest);
  }

  std::optional<WriteOutcome> SendStreams() {
    for (const Pending& product : products_) {
      if (product.destination->stream == nullptr) {
        continue;
      }
      if (SignalHeld() && !failed_.program_in_place) {
        return Fail(product.product, Stopped(product), true);
      }
      if (auto failure = WriteToStream(*product.destination->stream, product.write)) {
        return Fail(product.product, std::move(*failure));
      }
      InPlace(product.product);
    }
    return std::nullopt;
  }

  std::optional<WriteOutcome> CommitFiles() {
    for (auto& [product, file] : files_) {
      if (SignalHeld() && !failed_.program_in_place) {
        return Fail(product, Stopped(PendingOf(product)));
      }
      try {
        file->Commit();
      } catch (const FileWriteError& error) {
        if (error.target_changed()) {
          InPlace(product);
        }
        return Fail(product, error.failure());
      }
      InPlace(product);
    }
    return std::nullopt;
  }

  WriteOutcome Finished() {
    Written written;
    written.program = digest_;
    if (reserved_ && digest_) {
      written.not_recorded = Confirm(request_, *reserved_, ready_, *digest_);
      written.recorded = !written.not_recorded;
      written.job = reserved_->id;
      written.log_created = reserved_->log_created;
    }
    return written;
  }

  // nothing_sent: a stream's write was not begun, so no byte can have reached a machine.
  WriteOutcome Fail(Product product, WriteFailure failure, bool nothing_sent = false) {
    failed_.product = product;
    failed_.failure = std::move(failure);
    if (!reserved_) {
      return failed_;
    }
    failed_.job = reserved_->id;
    if (failed_.program_in_place && digest_) {
      failed_.not_recorded = Confirm(request_, *reserved_, ready_, *digest_);
      return failed_;
    }
    // Nothing of a file reached its place: the serials are free again. A program
    // that failed part way out to a stream may have reached a machine: it stays
    // reserved, its serials taken.
    const bool partly_sent =
        product == Product::Program && request_.program->stream != nullptr && !nothing_sent;
    reserved_->log->StopWaitingOn({});
    failed_.not_recorded =
        reserved_->log->MarkFailed(reserved_->id, FailureReason(failed_.failure),
                                   partly_sent ? joblog::kReserved : joblog::kFailed);
    return failed_;
  }

  void InPlace(Product product) {
    failed_.replaced.push_back(product);
    failed_.program_in_place = failed_.program_in_place || product == Product::Program;
  }

  // Stopped by a held signal before the product's bytes went anywhere.
  static WriteFailure Stopped(const Pending& product) {
    return WriteFailure{product.destination->file, std::nullopt, {}, EINTR, false};
  }

  const Pending& PendingOf(Product which) const {
    return *std::find_if(products_.begin(), products_.end(),
                         [which](const Pending& each) { return each.product == which; });
  }

  const JobRequest& request_;
  const Ready& ready_;
  std::optional<Reserved> reserved_;
  std::optional<joblog::FileDigest> digest_;
  std::vector<Pending> products_;
  std::vector<std::pair<Product, std::unique_ptr<PendingFile>>> files_;
  WriteFailed failed_;
};

}  // namespace

WriteOutcome WriteJob(const JobRequest& request, const Ready& ready) {
  // The serials are taken before a byte is written: of the runs started together
  // with the same serials, only one gets them.
  std::optional<Reserved> reserved;
  // Held from the reservation on (not while waiting for a locked log, which a
  // Ctrl-C ends at once): a Ctrl-C stops the job at its next step and ends the
  // program once the log says how the job ended, instead of leaving its serials
  // reserved for ever.
  std::optional<HoldSignals> hold;
  if (request.program && request.record) {
    auto reservation = Reserve(request, ready);
    if (auto* refused = std::get_if<Refused>(&reservation)) {
      return std::move(*refused);
    }
    hold.emplace();
    reserved = std::move(std::get<Reserved>(reservation));
  }
  return JobWrite(request, ready, std::move(reserved)).Run();
}

}  // namespace serial_engraver::job
