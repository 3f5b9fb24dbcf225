#include "cli/CommandLine.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "Version.h"
#include "cli/AtomicFile.h"
#include "generator/Dimensions.h"
#include "generator/JobLimits.h"
#include "generator/JobOptions.h"
#include "generator/ProgramWriter.h"
#include "rules/InputRules.h"
#include "preview/PlatePreview.h"
#include "preview/SvgDrawing.h"

namespace serial_engraver {
namespace {

constexpr std::string_view kCommand = "serial-engraver-cli";

constexpr std::string_view kUsage =
    "Usage: serial-engraver-cli --start N --count N [--height T] [--depth D] [--zsafe S]\n"
    "                           [--feed F] [--orientation 1..8] [--z plus|minus]\n"
    "                           [--swap-arcs] [--output PATH] [--preview PATH.svg]\n"
    "\n"
    "Writes one G-code program (inches) that engraves the numbers N, N+1, ... on a\n"
    "series of plates, each centred on X0 Y0, with a stop (M0) after every plate.\n"
    "\n"
    "  --start N          number engraved on the first plate (digits only)\n"
    "  --count N          number of plates, 0 to 32766\n"
    "  --height T         text height in inches (default .124; below .040 becomes .040)\n"
    "  --depth D          engraving depth: .001 to .020 in steps of .001 (default .002)\n"
    "  --zsafe S          safe Z travel: .025 .050 .075 .100 .250 .500 1.000 (default .050)\n"
    "  --feed F           feed rate in in./min.: .5 or 1 to 30 (default 10)\n"
    "  --orientation 1..8 text orientation, up axis then reading axis (default 2):\n"
    "                       1 x+ y+   2 x+ y-   3 x- y+   4 x- y-\n"
    "                       5 y+ x+   6 y+ x-   7 y- x+   8 y- x-\n"
    "  --z plus|minus     sign of Z that moves into the work (default plus)\n"
    "  --swap-arcs        write clockwise arcs with G3 and counter-clockwise with G2\n"
    "  --output PATH      file to write, replaced in one step; - for standard output\n"
    "  --preview PATH.svg also write a picture (SVG) of the first plate's toolpath, seen\n"
    "                     from +Z with Y up, replaced in one step; - for standard output.\n"
    "                     Without --output only the picture is written\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "Exit status: 0 written, 1 the write failed, 2 refused (nothing written).\n";

// A refusal: the message goes to the error stream and nothing is written.
class Refusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Request {
  JobSettings settings;
  std::optional<std::string> output;
  std::optional<std::string> preview;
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
      continue;
    }
    static constexpr std::array<std::string_view, 10> kValued{"--start",       "--count", "--height", "--depth",
                                                              "--zsafe",       "--feed",  "--orientation",
                                                              "--z",           "--output", "--preview"};
    std::string name(arg.substr(0, arg.find('=')));
    if (std::find(kValued.begin(), kValued.end(), name) == kValued.end()) {
      throw Refusal("unknown option \"" + std::string(arg) + "\"");
    }
    std::string value;
    if (arg.find('=') != std::string_view::npos) {
      value = std::string(arg.substr(arg.find('=') + 1));
    } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
      value = std::string(args[++i]);
    } else {
      throw Refusal("option " + name + " needs a value");
    }
    if (values.count(name) != 0) {
      throw Refusal("option " + name + " is given twice");
    }
    values[name] = value;
  }
  if (request.help || request.version) {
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
    throw Refusal("the starting number \"" + *start + "\" must be digits 0 to 9 only");
  }
  s.startingnumber = *start;

  const auto count = take("--count");
  if (!count) {
    throw Refusal("the number of plates is missing: give --count N");
  }
  if (count->empty() || !ValidateDigits(*count)) {
    throw Refusal("the number of plates \"" + *count + "\" must be digits 0 to 9 only (0 to 32766)");
  }
  s.platecount = *count;

  if (const auto height = take("--height")) {
    std::string text = HeightReplacement(*height).value_or(*height);
    if (!ValidateHeight(text) || text.empty() || text == ".") {
      throw Refusal("the text height \"" + *height +
                    "\" must be a number of inches such as .124 (digits and one decimal point)");
    }
    s.textheight = text;
  }
  if (const auto depth = take("--depth")) {
    if (!Contains(kDepthItems, *depth)) {
      throw Refusal("the depth \"" + *depth + "\" is not one of: " + Joined(kDepthItems));
    }
    s.depth = *depth;
  }
  if (const auto zsafe = take("--zsafe")) {
    if (!Contains(kZsafeItems, *zsafe)) {
      throw Refusal("the safe Z distance \"" + *zsafe + "\" is not one of: " + Joined(kZsafeItems));
    }
    s.zsafe = *zsafe;
  }
  if (const auto feed = take("--feed")) {
    if (!Contains(kFeedrateItems, *feed)) {
      throw Refusal("the feed rate \"" + *feed + "\" is not one of: " + Joined(kFeedrateItems));
    }
    s.feedrate = *feed;
  }
  if (const auto orientation = take("--orientation")) {
    if (orientation->size() != 1 || (*orientation)[0] < '1' || (*orientation)[0] > '8') {
      throw Refusal("the orientation \"" + *orientation + "\" must be 1 to 8");
    }
    ApplyOrientation(s, (*orientation)[0] - '0');
  }
  if (const auto z = take("--z")) {
    if (*z != "plus" && *z != "minus") {
      throw Refusal("the Z direction \"" + *z + "\" must be plus or minus");
    }
    ApplyZDirection(s, *z == "plus" ? ZDirection::Plus : ZDirection::Minus);
  }

  request.output = take("--output");
  request.preview = take("--preview");
  if (!request.output && !request.preview) {
    throw Refusal(
        "the output file is missing: give --output PATH, or --output - for standard output "
        "(or --preview PATH.svg for the picture alone)");
  }
  if (request.output && *request.output != "-" && std::filesystem::path(*request.output).filename().empty()) {
    throw Refusal("the output path \"" + *request.output + "\" names no file: the file name is empty");
  }
  if (request.preview && *request.preview != "-" && std::filesystem::path(*request.preview).filename().empty()) {
    throw Refusal("the preview path \"" + *request.preview + "\" names no file: the file name is empty");
  }
  if (request.output && request.preview && *request.output == "-" && *request.preview == "-") {
    throw Refusal("--output and --preview cannot both go to standard output");
  }
  return request;
}

// Writes one product of the job, named `what` in messages, to standard output for
// "-" or else to the file at path, replaced in one step.
ExitStatus Deliver(const std::string& path, std::string_view what, std::ostream& out, std::ostream& err,
                   const std::function<void(std::ostream&)>& write) {
  if (path == "-") {
    write(out);
    out.flush();
    if (!out) {
      err << kCommand << ": could not write the " << what << " to standard output\n";
      return ExitStatus::WriteFailed;
    }
    return ExitStatus::Written;
  }
  try {
    WriteFileAtomically(path, write);
  } catch (const FileWriteError& failure) {
    err << kCommand << ": " << failure.what() << '\n';
    return ExitStatus::WriteFailed;
  }
  return ExitStatus::Written;
}

}  // namespace

ExitStatus RunCommandLine(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  Request request;
  try {
    request = Parse(args);
  } catch (const Refusal& refusal) {
    err << kCommand << ": " << refusal.what() << "\nTry '" << kCommand << " --help' for more information.\n";
    return ExitStatus::Refused;
  }
  if (request.help) {
    out << kUsage;
    return ExitStatus::Written;
  }
  if (request.version) {
    out << kCommand << ' ' << kVersion << '\n';
    return ExitStatus::Written;
  }

  JobSettings& settings = request.settings;
  if (const auto problem = CheckJobLimits(settings)) {
    err << kCommand << ": " << ProblemMessage(*problem) << '\n';
    return ExitStatus::Refused;
  }
  // The picture is made before anything is written: a job it cannot draw is refused whole.
  std::optional<preview::PlatePreview> preview;
  if (request.preview) {
    preview::PreviewOutcome outcome = preview::PreviewPlate(settings, 1);
    if (!outcome.preview) {
      err << kCommand << ": no preview: " << outcome.reason << '\n';
      return ExitStatus::Refused;
    }
    preview = std::move(outcome.preview);
  }

  settings.textheight = ApplyMinimumHeight(settings.textheight);
  settings.textheight = DeriveDimensions(settings);

  if (request.output) {
    settings.completefilelocation = *request.output;
    const ExitStatus written =
        Deliver(*request.output, "program", out, err, [&settings](std::ostream& file) { WriteProgram(file, settings); });
    if (written != ExitStatus::Written) {
      return written;
    }
  }
  if (preview) {
    return Deliver(*request.preview, "preview", out, err,
                   [&preview](std::ostream& file) { preview::WriteSvg(file, *preview); });
  }
  return ExitStatus::Written;
}

}  // namespace serial_engraver
