#include "job/JobPipeline.h"

#include <memory>
#include <utility>

#include "generator/PrepareJob.h"
#include "generator/ProgramWriter.h"
#include "job/StreamWrite.h"
#include "joblog/LogLocation.h"
#include "preview/SvgDrawing.h"

namespace serial_engraver::job {
namespace {

namespace fs = std::filesystem;

fs::path FolderOf(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// Why a file destination cannot be written at all, before anything is written.
std::optional<TargetRefusal> RefusedTarget(const std::optional<Destination>& destination) {
  if (!destination || destination->stream != nullptr) {
    return std::nullopt;
  }
  const fs::path& path = destination->file;
  if (const std::optional<TargetProblem> problem = CheckOutputTarget(path)) {
    return TargetRefusal{path, *problem, FolderOf(ResolveOutputTarget(path))};
  }
  return std::nullopt;
}

// The log's jobs that engraved any of the serials; the open log is kept in
// `ready` for the record. A missing log is not made.
void CheckSerials(const JobRequest& request, Ready& ready) {
  if (!ready.serials) {
    return;
  }
  if (!request.log) {
    ready.unchecked = joblog::LogError{joblog::LogProblem::NoLocation, {}};
    return;
  }
  // A log that exists and will be added to is opened for writing once, for the
  // check and the record; any other is only read, and a missing one is not made.
  std::error_code ignored;
  const bool writable = request.record && fs::exists(*request.log, ignored);
  auto opened = joblog::JobLog::Open(
      *request.log, writable ? joblog::Creation::IfMissing : joblog::Creation::Never,
      request.stop);
  if (!opened) {
    ready.unchecked = opened.error();
    return;
  }
  auto log = std::make_shared<joblog::JobLog>(std::move(opened.value()));
  auto earlier = log->Overlapping(ready.serials->first, ready.serials->last);
  if (!earlier) {
    ready.unchecked = earlier.error();
    return;
  }
  ready.repeated = FindRepeats(*ready.serials, std::move(earlier.value()), ready.job.digits);
  if (writable) {
    ready.log = std::move(log);
  }
}

// One product's bytes, written to a stream; true when all of them went out.
using Writer = std::function<void(std::ostream&)>;

// Writes the program through a digest, so the record holds the bytes written.
Writer ProgramWriter(const PreparedJob& job, std::optional<joblog::FileDigest>& digest) {
  return [&job, &digest](std::ostream& out) {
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
    digest = digesting.Finish();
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

// Adds the written job to the log: the one opened for the check, else the log is
// opened (and made, when missing) now.
std::optional<joblog::LogError> Record(const JobRequest& request, const Ready& ready,
                                       const joblog::FileDigest& digest) {
  if (!request.log) {
    return joblog::LogError{joblog::LogProblem::NoLocation, {}};
  }
  const joblog::JobRecord record =
      joblog::DescribeJob(request.entries, ready.job, digest, OutputName(*request.program));
  if (ready.log) {
    ready.log->StopWaitingOn(request.stop);
    auto added = ready.log->Add(record);
    return added ? std::nullopt : std::optional(added.error());
  }
  auto opened = joblog::JobLog::Open(*request.log, joblog::Creation::IfMissing, request.stop);
  if (!opened) {
    return opened.error();
  }
  auto added = opened->Add(record);
  return added ? std::nullopt : std::optional(added.error());
}

struct Pending {
  Product product;
  const Destination* destination;
  Writer write;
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

CheckOutcome CheckJob(const JobRequest& request) {
  PrepareResult prepared = PrepareJob(request.entries);
  if (const JobProblem* problem = ProblemOf(prepared)) {
    return Refused{*problem};
  }
  for (const auto* destination : {&request.program, &request.picture}) {
    if (auto refusal = RefusedTarget(*destination)) {
      return Refused{std::move(*refusal)};
    }
  }
  Ready ready;
  ready.job = std::move(std::get<PreparedJob>(prepared));
  // The picture is made before anything is written: a job it cannot draw is refused whole.
  if (request.picture) {
    preview::PreviewOutcome outcome = preview::PreviewPlate(request.entries, 1);
    if (!outcome.preview) {
      return Refused{outcome.reason};
    }
    ready.picture = std::move(outcome.preview);
  }
  if (request.program) {  // a picture alone engraves nothing
    ready.serials = joblog::SerialsOf(ready.job);
    CheckSerials(request, ready);
  }
  if (ready.unchecked && ready.unchecked->problem == joblog::LogProblem::Cancelled) {
    return Refused{Cancelled{}};
  }
  if (!ready.repeated.empty() && !request.allow_repeat) {
    return Repeats{std::move(ready)};
  }
  return ready;
}

WriteOutcome WriteJob(const JobRequest& request, const Ready& ready) {
  std::optional<joblog::FileDigest> digest;
  std::vector<Pending> products;
  if (request.program) {
    products.push_back({Product::Program, &*request.program, ProgramWriter(ready.job, digest)});
  }
  if (request.picture && ready.picture) {
    products.push_back({Product::Picture, &*request.picture,
                        [&ready](std::ostream& out) { preview::WriteSvg(out, *ready.picture); }});
  }

  WriteFailed failed;
  const auto fail = [&](Product product, WriteFailure failure) -> WriteOutcome {
    failed.product = product;
    failed.failure = std::move(failure);
    if (failed.program_in_place && digest && request.record) {
      failed.not_recorded = Record(request, ready, *digest);
    }
    return failed;
  };
  const auto in_place = [&](Product product) {
    failed.replaced.push_back(product);
    failed.program_in_place = failed.program_in_place || product == Product::Program;
  };

  // Every file is complete beside its target before any is put in place.
  std::vector<std::pair<Product, std::unique_ptr<PendingFile>>> files;
  for (const Pending& product : products) {
    if (product.destination->stream != nullptr) {
      continue;
    }
    try {
      files.emplace_back(product.product,
                         std::make_unique<PendingFile>(product.destination->file, product.write));
    } catch (const FileWriteError& error) {
      return fail(product.product, error.failure());
    }
  }
  for (const Pending& product : products) {
    if (product.destination->stream == nullptr) {
      continue;
    }
    if (auto failure = WriteToStream(*product.destination->stream, product.write)) {
      return fail(product.product, std::move(*failure));
    }
    in_place(product.product);
  }
  for (auto& [product, file] : files) {
    try {
      file->Commit();
    } catch (const FileWriteError& error) {
      if (error.target_changed()) {
        in_place(product);
      }
      return fail(product, error.failure());
    }
    in_place(product);
  }

  Written written;
  written.program = digest;
  if (request.program && digest && request.record) {
    written.not_recorded = Record(request, ready, *digest);
    written.recorded = !written.not_recorded;
  }
  return written;
}

}  // namespace serial_engraver::job
