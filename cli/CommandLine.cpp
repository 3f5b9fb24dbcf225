#include "cli/CommandLine.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Version.h"
#include "cli/AtomicFile.h"
#include "cli/DescriptorBuffer.h"
#include "cli/JobLogSteps.h"
#include "cli/QuotedText.h"
#include "cli/RefusalWords.h"
#include "generator/ControllerProfile.h"
#include "generator/JobLimits.h"
#include "generator/JobOptions.h"
#include "generator/PrepareJob.h"
#include "generator/ProgramWriter.h"
#include "joblog/CsvExport.h"
#include "joblog/FileDigest.h"
#include "preview/PlatePreview.h"
#include "preview/SvgDrawing.h"
#include "rules/InputRules.h"
#include "rules/OutputTarget.h"

namespace serial_engraver {
namespace {

constexpr std::string_view kCommand = "serial-engraver-cli";

// The help text, in two parts around the largest plate count.
constexpr std::string_view kUsageToCount =
    "Usage: serial-engraver-cli --start N --count N [--height T] [--depth D] [--zsafe S]\n"
    "                           [--feed F] [--orientation 1..8] [--z plus|minus]\n"
    "                           [--swap-arcs] [--controller standard|linuxcnc|grbl]\n"
    "                           [--output PATH] [--preview PATH.svg]\n"
    "                           [--digits N] [--log PATH | --no-log] [--allow-repeat]\n"
    "       serial-engraver-cli --log-export PATH.csv [--log PATH]\n"
    "\n"
    "Writes one G-code program (inches) that engraves the numbers N, N+1, ... on a\n"
    "series of plates, each centred on X0 Y0, with a stop (M0) after every plate.\n"
    "\n"
    "  --start N          number engraved on the first plate (digits only)\n"
    "  --count N          number of plates, 0 to ";
constexpr std::string_view kUsageFromCount =
    "\n"
    "  --height T         text height in inches (default .124; below .040 becomes .040)\n"
    "  --depth D          engraving depth: .001 to .020 in steps of .001 (default .002)\n"
    "  --zsafe S          safe Z travel: .025 .050 .075 .100 .250 .500 1.000 (default .050)\n"
    "  --feed F           feed rate in in./min.: .5 or 1 to 30 (default 10)\n"
    "  --orientation 1..8 text orientation, up axis then reading axis (default 2):\n"
    "                       1 x+ y+   2 x+ y-   3 x- y+   4 x- y-\n"
    "                       5 y+ x+   6 y+ x-   7 y- x+   8 y- x-\n"
    "  --z plus|minus     sign of Z that moves into the work (default plus)\n"
    "  --swap-arcs        write clockwise arcs with G3 and counter-clockwise with G2\n"
    "  --controller C     the controller the program is written for (default standard):\n"
    "                       standard  sub-programs called with M98 (Mach, Fanuc-style)\n"
    "                       linuxcnc  LinuxCNC 2.7 and later (o-word subroutines)\n"
    "                       grbl      GRBL 1.1, grblHAL, FluidNC (no sub-programs)\n"
    "  --output PATH      file to write, replaced in one step; - for standard output\n"
    "  --preview PATH.svg also write a picture (SVG) of the first plate's toolpath, seen\n"
    "                     from +Z with Y up, replaced in one step; - for standard output.\n"
    "                     Without --output only the picture is written\n"
    "  --digits N         engrave every number with N digits (2 to 15), padded with\n"
    "                     leading zeros: 42 with --digits 6 is 000042\n"
    "  --log PATH         job log to check against and add to (default\n"
    "                     $XDG_DATA_HOME/serial-engraver/jobs.sqlite, or\n"
    "                     ~/.local/share/serial-engraver/jobs.sqlite)\n"
    "  --no-log           keep this job out of the job log (it is still checked against it)\n"
    "  --allow-repeat     engrave numbers that a logged job has engraved before\n"
    "  --log-export PATH.csv\n"
    "                     write the whole job log as CSV (- for standard output) and exit\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "Every program written to a file or standard output is recorded in the job log\n"
    "(numbers, settings, file, its size and SHA-256, time, user, host). Numbers that a\n"
    "logged job engraved before are refused before anything is written.\n"
    "\n"
    "Exit status: 0 written, 1 the write failed, 2 refused (nothing written), 3 written,\n"
    "but the job log could not be updated (the message says why).\n";

// A refusal: the message goes to the error stream and nothing is written.
class Refusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Request {
  JobSettings settings;
  std::optional<std::string> output;
  std::optional<std::string> preview;
  std::optional<std::string> log;
  std::optional<std::string> log_export;
  bool no_log = false;
  bool allow_repeat = false;
  bool help = false;
  bool version = false;
};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& items, std::string_view value) {
  return std::find(items.begin(), items.end(), value) != items.end();
}

template <std::size_t N>
std::string Joined(const std::array<std::string_view, N>& items) {
  std::string text;
  for (const std::string_view item : items) {
    text += text.empty() ? "" : " ";
    text += item;
  }
  return text;
}

Request Parse(std::span<const std::string_view> args) {
  Request request;
  ApplyOrientation(request.settings, kDefaultOrientation);
  ApplyZDirection(request.settings, ZDirection::Plus);
  ApplyArcCodes(request.settings, false);
  request.settings.platecount.clear();

  std::map<std::string, std::string, std::less<>> values;
  std::vector<std::string> job_options;  // given options that belong to a job
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") {
      request.help = true;
      continue;
    }
    if (arg == "--version") {
      request.version = true;
      continue;
    }
    if (arg == "--swap-arcs") {
      ApplyArcCodes(request.settings, true);
      job_options.emplace_back(arg);
      continue;
    }
    if (arg == "--no-log" || arg == "--allow-repeat") {
      (arg == "--no-log" ? request.no_log : request.allow_repeat) = true;
      job_options.emplace_back(arg);
      continue;
    }
    static constexpr std::array<std::string_view, 14> kValued{
        "--start",      "--count",       "--height",     "--depth",  "--zsafe",
        "--feed",       "--orientation", "--z",          "--output", "--preview",
        "--controller", "--log",         "--log-export", "--digits"};
    std::string name(arg.substr(0, arg.find('=')));
    if (std::find(kValued.begin(), kValued.end(), name) == kValued.end()) {
      throw Refusal("unknown option " + Quoted(arg));
    }
    std::string value;
    if (arg.find('=') != std::string_view::npos) {
      value = std::string(arg.substr(arg.find('=') + 1));
    } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
      value = std::string(args[++i]);
    } else {
      throw Refusal("option " + Quoted(name) + " needs a value");
    }
    if (values.count(name) != 0) {
      throw Refusal("option " + Quoted(name) + " is given twice");
    }
    values[name] = value;
    if (name != "--log" && name != "--log-export") {
      job_options.push_back(name);
    }
  }
  if (request.help || request.version) {
    return request;
  }
  if (values.count("--log") != 0) {
    request.log = values["--log"];
    if (request.log->empty() || std::filesystem::path(*request.log).filename().empty()) {
      throw Refusal("the log path " + Quoted(*request.log) + " names no file");
    }
  }
  if (values.count("--log-export") != 0) {
    // The export is a command of its own: it writes the log and exits.
    if (!job_options.empty()) {
      throw Refusal("--log-export writes the job log and exits: " + job_options.front() +
                    " cannot go with it");
    }
    request.log_export = values["--log-export"];
    if (*request.log_export != "-" &&
        std::filesystem::path(*request.log_export).filename().empty()) {
      throw Refusal("the export path " + Quoted(*request.log_export) +
                    " names no file: the file name is empty");
    }
    return request;
  }

  JobSettings& s = request.settings;
  const auto take = [&](const char* name) -> std::optional<std::string> {
    const auto found = values.find(name);
    return found == values.end() ? std::nullopt : std::optional(found->second);
  };

  const auto start = take("--start");
  if (!start) {
    throw Refusal("the starting number is missing: give --start N");
  }
  if (start->empty() || !ValidateDigits(*start)) {
    throw Refusal("the starting number " + Quoted(*start) + " must be digits 0 to 9 only");
  }
  s.startingnumber = *start;

  const auto count = take("--count");
  if (!count) {
    throw Refusal("the number of plates is missing: give --count N");
  }
  if (count->empty() || !ValidateDigits(*count)) {
    throw Refusal("the number of plates " + Quoted(*count) + " must be digits 0 to 9 only (0 to " +
                  std::to_string(kMaxPlateCount) + ")");
  }
  s.platecount = *count;

  if (const auto height = take("--height")) {
    std::string text = HeightReplacement(*height).value_or(*height);
    if (!ValidateHeight(text) || text.empty() || text == ".") {
      throw Refusal("the text height " + Quoted(*height) +
                    " must be a number of inches such as .124: digits with at most one decimal "
                    "point among them "
                    "(full stops after the last digit are ignored, as in 1.2.)");
    }
    s.textheight = text;
  }
  if (const auto depth = take("--depth")) {
    if (!Contains(kDepthItems, *depth)) {
      throw Refusal("the depth " + Quoted(*depth) + " is not one of: " + Joined(kDepthItems));
    }
    s.depth = *depth;
  }
  if (const auto zsafe = take("--zsafe")) {
    if (!Contains(kZsafeItems, *zsafe)) {
      throw Refusal("the safe Z distance " + Quoted(*zsafe) +
                    " is not one of: " + Joined(kZsafeItems));
    }
    s.zsafe = *zsafe;
  }
  if (const auto feed = take("--feed")) {
    if (!Contains(kFeedrateItems, *feed)) {
      throw Refusal("the feed rate " + Quoted(*feed) + " is not one of: " + Joined(kFeedrateItems));
    }
    s.feedrate = *feed;
  }
  if (const auto orientation = take("--orientation")) {
    if (orientation->size() != 1 || (*orientation)[0] < '1' || (*orientation)[0] > '8') {
      throw Refusal("the orientation " + Quoted(*orientation) + " must be 1 to 8");
    }
    ApplyOrientation(s, (*orientation)[0] - '0');
  }
  if (const auto z = take("--z")) {
    if (*z != "plus" && *z != "minus") {
      throw Refusal("the Z direction " + Quoted(*z) + " must be plus or minus");
    }
    ApplyZDirection(s, *z == "plus" ? ZDirection::Plus : ZDirection::Minus);
  }

  if (const auto controller = take("--controller")) {
    const std::optional<ControllerProfile> profile = ProfileNamed(*controller);
    if (!profile) {
      throw Refusal("the controller " + Quoted(*controller) +
                    " must be standard, linuxcnc or grbl");
    }
    s.controller = *profile;
  }
  if (const auto digits = take("--digits")) {
    const bool two_digits =
        digits->size() <= 2 && !digits->empty() &&
        std::all_of(digits->begin(), digits->end(), [](char c) { return c >= '0' && c <= '9'; });
    const int width = two_digits ? std::stoi(*digits) : 0;
    if (width < kMinFixedDigits || width > kMaxFixedDigits) {
      throw Refusal("the number of digits " + Quoted(*digits) + " must be 2 to 15");
    }
    s.digits = width;
  }

  request.output = take("--output");
  request.preview = take("--preview");
  if (!request.output && !request.preview) {
    throw Refusal(
        "the output file is missing: give --output PATH, or --output - for standard output "
        "(or --preview PATH.svg for the picture alone)");
  }
  if (request.output && *request.output != "-" &&
      std::filesystem::path(*request.output).filename().empty()) {
    throw Refusal("the output path " + Quoted(*request.output) +
                  " names no file: the file name is empty");
  }
  if (request.preview && *request.preview != "-" &&
      std::filesystem::path(*request.preview).filename().empty()) {
    throw Refusal("the preview path " + Quoted(*request.preview) +
                  " names no file: the file name is empty");
  }
  if (request.output && request.preview && *request.output == "-" && *request.preview == "-") {
    throw Refusal("--output and --preview cannot both go to standard output");
  }
  // One file cannot hold both: the program and the old file would both be lost.
  if (request.output && request.preview && *request.output != "-" && *request.preview != "-" &&
      SameOutputTarget(*request.output, *request.preview)) {
    throw Refusal("--output " + Quoted(*request.output) + " and --preview " +
                  Quoted(*request.preview) + " name the same file");
  }
  return request;
}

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
ExitStatus ExportWholeLog(const Request& request, std::ostream& out, std::ostream& err) {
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
bool RecordWrittenJob(const Request& request, const PreparedJob& job,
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

}  // namespace

ExitStatus RunCommandLine(std::span<const std::string_view> args, std::ostream& out,
                          std::ostream& err) {
  Request request;
  try {
    request = Parse(args);
  } catch (const Refusal& refusal) {
    err << kCommand << ": " << refusal.what() << "\nTry '" << kCommand
        << " --help' for more information.\n";
    return ExitStatus::Refused;
  }
  if (request.help || request.version) {
    if (request.help) {
      out << kUsageToCount << std::to_string(kMaxPlateCount) << kUsageFromCount;
    } else {
      out << kCommand << ' ' << kVersion << '\n';
    }
    const Product text{"-", request.help ? "help" : "version", [](std::ostream&) {}};
    return WriteToStandardOutput(text, out, err) ? ExitStatus::Written : ExitStatus::WriteFailed;
  }

  if (request.log_export) {
    return ExportWholeLog(request, out, err);
  }

  const PrepareResult prepared = PrepareJob(request.settings);
  if (const JobProblem* problem = ProblemOf(prepared)) {
    const std::string advice = JobProblemAdvice(*problem);
    err << kCommand << ": " << JobProblemWords(*problem) << (advice.empty() ? "" : " ") << advice
        << '\n';
    return ExitStatus::Refused;
  }
  const PreparedJob& job = std::get<PreparedJob>(prepared);
  // Serials engraved before are refused with the other refusals, before anything is written.
  const std::optional<std::filesystem::path> log = LogPathFor(request.log);
  if (request.output) {
    if (!log) {
      err << kCommand
          << ": warning: there is no home folder, so the job log cannot be found and these serials "
          << "were not checked against earlier jobs\n";
    } else if (CheckRepeats(*log, job, request.allow_repeat, err) == RepeatCheck::Repeated) {
      return ExitStatus::Refused;
    }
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
    products.push_back({*request.output, "program", [&job, &digest, &request](std::ostream& file) {
                          if (*request.output != "-") {
                            WriteProgram(file, job);
                            return;
                          }
                          // Standard output cannot be read back: its digest is taken on the way
                          // out.
                          joblog::DigestingBuffer digesting(*file.rdbuf());
                          std::ostream stream(&digesting);
                          try {
                            WriteProgram(stream, job);
                            stream.flush();
                          } catch (const std::ios_base::failure&) {
                            stream.setstate(std::ios::badbit);
                          }
                          if (!stream) {
                            file.setstate(
                                std::ios::badbit);  // standard output's failure, told by the caller
                            return;
                          }
                          digest = digesting.Finish();
                        }});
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

}  // namespace serial_engraver
