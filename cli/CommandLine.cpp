#include "cli/CommandLine.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Version.h"
#include "cli/AtomicFile.h"
#include "cli/DescriptorBuffer.h"
#include "cli/JobLogSteps.h"
#include "cli/OptionTable.h"
#include "cli/ParseCommandLine.h"
#include "cli/QuotedText.h"
#include "cli/RefusalWords.h"
#include "generator/PrepareJob.h"
#include "generator/ProgramWriter.h"
#include "joblog/CsvExport.h"
#include "joblog/FileDigest.h"
#include "preview/PlatePreview.h"
#include "preview/SvgDrawing.h"

namespace serial_engraver {
namespace {

constexpr std::string_view kCommand = "serial-engraver-cli";

// One thing the job writes: the program or the picture, to a file or to standard output.
struct Product {
  std::string path;  // "-" for standard output
  std::string_view what;
  std::function<void(std::ostream&)> write;
};

// Writes to standard output; false, after a message, when the stream failed.
bool WriteToStandardOutput(const Product& product, std::ostream& out, std::ostream& err) {
  try {
    product.write(out);
    out.flush();
  } catch (const std::ios_base::failure&) {
    // The stream's state tells, below.
  }
  if (out) {
    return true;
  }
  err << kCommand << ": could not write the " << product.what << " to standard output";
  if (const auto* buffer = dynamic_cast<const DescriptorBuffer*>(out.rdbuf());
      buffer && buffer->error() != 0) {
    err << ": " << std::strerror(buffer->error());
  }
  err << '\n';
  return false;
}

// All or nothing: every file is checked and written beside its target before any
// is put in place, so a failure leaves all of them as they were. Only a failure
// while putting them in place can leave one changed, and the message says which;
// `delivered`, when given, collects what reached its place, even then.
ExitStatus Deliver(const std::vector<Product>& products, std::ostream& out, std::ostream& err,
                   std::vector<std::string_view>* delivered = nullptr) {
  const auto reached = [delivered](const Product& product) {
    if (delivered != nullptr) {
      delivered->push_back(product.what);
    }
  };
  std::vector<std::pair<const Product*, std::unique_ptr<PendingFile>>> pending;
  const Product* to_standard_output = nullptr;
  try {
    for (const Product& product : products) {
      if (product.path == "-") {
        to_standard_output = &product;
      } else {
        pending.emplace_back(&product, std::make_unique<PendingFile>(product.path, product.write));
      }
    }
  } catch (const FileWriteError& failure) {
    err << kCommand << ": " << failure.what() << '\n';
    return ExitStatus::WriteFailed;
  }
  if (to_standard_output != nullptr) {
    if (!WriteToStandardOutput(*to_standard_output, out, err)) {
      return ExitStatus::WriteFailed;
    }
    reached(*to_standard_output);
  }
  std::vector<std::string> replaced;
  for (const auto& [product, file] : pending) {
    try {
      file->Commit();
      replaced.push_back(product->path);
      reached(*product);
    } catch (const FileWriteError& failure) {
      // The failure's own message says when its file was replaced; name the ones before it.
      err << kCommand << ": " << failure.what() << '\n';
      for (const std::string& path : replaced) {
        err << kCommand << ": " << Quoted(path) << " was replaced with the new content\n";
      }
      return ExitStatus::WriteFailed;
    }
  }
  return ExitStatus::Written;
}

// --log-export: the whole log as CSV, to a file replaced in one step or to standard output.
ExitStatus ExportWholeLog(const CommandRequest& request, std::ostream& out, std::ostream& err) {
  const std::optional<std::filesystem::path> log = LogPathFor(request.log);
  if (!log) {
    err << kCommand
        << ": there is no home folder, so the job log cannot be found: give --log PATH\n";
    return ExitStatus::WriteFailed;
  }
  const auto records = ReadWholeLog(*log, err);
  if (!records) {
    return ExitStatus::WriteFailed;
  }
  return Deliver({{*request.log_export, "job log",
                   [&records](std::ostream& file) { joblog::WriteCsv(file, *records); }}},
                 out, err);
}

// Adds the written program's record to the log; false, with the reason on err, when it could not.
bool RecordWrittenJob(const CommandRequest& request, const PreparedJob& job,
                      const std::optional<std::filesystem::path>& log, joblog::FileDigest digest,
                      std::ostream& err) {
  if (!log) {
    err << kCommand
        << ": the program was written, but the job log was not updated: there is no home folder "
        << "to keep it in (give --log PATH)\n";
    return false;
  }
  std::string output_name = "(standard output)";
  if (*request.output != "-") {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(*request.output, error);
    output_name = error ? *request.output : absolute.string();
    const auto on_disk = joblog::DigestFile(*request.output);
    if (!on_disk) {
      err << kCommand << ": the program was written, but the job log was not updated: "
          << LogProblemWords(on_disk.error()) << '\n';
      return false;
    }
    digest = on_disk.value();
  }
  return RecordJob(*log, request.settings, job, digest, output_name, err);
}

// Sends the program to standard output, taking its digest on the way (standard
// output cannot be read back); `digest` is set only when all of it went out.
void WriteProgramDigested(std::ostream& file, const PreparedJob& job, joblog::FileDigest& digest) {
  joblog::DigestingBuffer digesting(*file.rdbuf());
  std::ostream stream(&digesting);
  try {
    WriteProgram(stream, job);
    stream.flush();
  } catch (const std::ios_base::failure&) {
    stream.setstate(std::ios::badbit);
  }
  if (!stream) {
    file.setstate(std::ios::badbit);  // standard output's failure, told by the caller
    return;
  }
  digest = digesting.Finish();
}

// The program as a product of the job; `digest` receives the digest of a program
// sent to standard output.
Product ProgramProduct(const std::string& path, const PreparedJob& job,
                       joblog::FileDigest& digest) {
  if (path == "-") {
    return {path, "program",
            [&job, &digest](std::ostream& file) { WriteProgramDigested(file, job, digest); }};
  }
  return {path, "program", [&job](std::ostream& file) { WriteProgram(file, job); }};
}

// False, with the earlier jobs named on err, when a logged job engraved these
// serials before and repeats are not allowed. Without a home folder there is no
// log to check, and a warning says so.
bool SerialsAreNew(const CommandRequest& request, const PreparedJob& job,
                   const std::optional<std::filesystem::path>& log, std::ostream& err) {
  if (!request.output) {
    return true;  // a picture alone engraves nothing
  }
  if (!log) {
    err << kCommand
        << ": warning: there is no home folder, so the job log cannot be found and these serials "
        << "were not checked against earlier jobs\n";
    return true;
  }
  return CheckRepeats(*log, job, request.allow_repeat, err) != RepeatCheck::Repeated;
}

// --help or --version.
ExitStatus AnswerInformation(const CommandRequest& request, std::ostream& out, std::ostream& err) {
  if (request.help) {
    WriteUsage(out);
  } else {
    out << kCommand << ' ' << kVersion << '\n';
  }
  const Product text{"-", request.help ? "help" : "version", [](std::ostream&) {}};
  return WriteToStandardOutput(text, out, err) ? ExitStatus::Written : ExitStatus::WriteFailed;
}

// A job: every refusal before anything is written, then the program and the
// picture, then the program's record in the log.
ExitStatus RunJob(const CommandRequest& request, std::ostream& out, std::ostream& err) {
  const PrepareResult prepared = PrepareJob(request.settings);
  if (const JobProblem* problem = ProblemOf(prepared)) {
    const std::string advice = JobProblemAdvice(*problem);
    err << kCommand << ": " << JobProblemWords(*problem) << (advice.empty() ? "" : " ") << advice
        << '\n';
    return ExitStatus::Refused;
  }
  const PreparedJob& job = std::get<PreparedJob>(prepared);
  const std::optional<std::filesystem::path> log = LogPathFor(request.log);
  if (!SerialsAreNew(request, job, log, err)) {
    return ExitStatus::Refused;
  }
  // The picture is made before anything is written: a job it cannot draw is refused whole.
  std::optional<preview::PlatePreview> preview;
  if (request.preview) {
    preview::PreviewOutcome outcome = preview::PreviewPlate(request.settings, 1);
    if (!outcome.preview) {
      err << kCommand << ": no preview: " << NoDrawingWords(outcome.reason) << '\n';
      return ExitStatus::Refused;
    }
    preview = std::move(outcome.preview);
  }

  std::vector<Product> products;
  joblog::FileDigest digest;  // of the program on standard output
  if (request.output) {
    products.push_back(ProgramProduct(*request.output, job, digest));
  }
  if (preview) {
    products.push_back({*request.preview, "preview",
                        [&preview](std::ostream& file) { preview::WriteSvg(file, *preview); }});
  }
  std::vector<std::string_view> delivered;
  const ExitStatus status = Deliver(products, out, err, &delivered);
  // The program is written first, its record added after it. A program that reached
  // its place is recorded even when the picture after it failed: its serials are used.
  const bool program_delivered =
      std::find(delivered.begin(), delivered.end(), "program") != delivered.end();
  if (!program_delivered || request.no_log) {
    return status;
  }
  const bool recorded = RecordWrittenJob(request, job, log, digest, err);
  if (status != ExitStatus::Written) {
    return status;
  }
  return recorded ? ExitStatus::Written : ExitStatus::LogNotUpdated;
}

}  // namespace

ExitStatus RunCommandLine(std::span<const std::string_view> args, std::ostream& out,
                          std::ostream& err) {
  CommandRequest request;
  try {
    request = ParseCommandLine(args);
  } catch (const Refusal& refusal) {
    err << kCommand << ": " << refusal.what() << "\nTry '" << kCommand
        << " --help' for more information.\n";
    return ExitStatus::Refused;
  }
  if (request.help || request.version) {
    return AnswerInformation(request, out, err);
  }
  if (request.log_export) {
    return ExportWholeLog(request, out, err);
  }
  return RunJob(request, out, err);
}

}  // namespace serial_engraver
