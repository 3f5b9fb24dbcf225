#include "cli/ParseCommandLine.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "cli/CodeOptions.h"
#include "cli/OptionTable.h"
#include "cli/QuotedText.h"
#include "generator/JobOptions.h"
#include "rules/OutputTarget.h"
#include "serial/SerialFormat.h"
#include "joblog/ServerAddress.h"
#include "joblog/ServerLibrary.h"
#include "cli/RefusalWords.h"

namespace serial_engraver {
namespace {

// An option as given, with its value ("" for a switch), in command-line order.
struct GivenOption {
  const OptionSpec* option;
  std::string value;
};

// Splits "--name=value" and "--name value" into the options given.
std::vector<GivenOption> ReadArguments(std::span<const std::string_view> args) {
  std::vector<GivenOption> given;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const std::size_t equals = arg.find('=');
    const std::string_view name = arg == "-h" ? "--help" : arg.substr(0, equals);
    const OptionSpec* option = FindOption(name);
    if (option == nullptr) {
      throw Refusal("unknown option " + Quoted(arg));
    }
    if (option->kind == ValueKind::None) {
      if (equals != std::string_view::npos) {
        throw Refusal("option " + Quoted(name) + " takes no value");
      }
      given.push_back({option, ""});
      continue;
    }
    std::string value;
    if (equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
      value = args[++i];
    } else {
      throw Refusal("option " + Quoted(name) + " needs a value");
    }
    if (std::any_of(given.begin(), given.end(),
                    [option](const GivenOption& earlier) { return earlier.option == option; })) {
      throw Refusal("option " + Quoted(name) + " is given twice");
    }
    given.push_back({option, std::move(value)});
  }
  return given;
}

// A server address for --log: one libpq can read, without a password (a
// password on the command line is seen by every user of the computer for the
// whole run). The address is never repeated in a refusal, as it may hold one.
void CheckServerAddress(std::string_view value) {
  // Without the client library no address can be read: that is said, not blamed on the address.
  if (auto problem = joblog::ServerLibraryProblem()) {
    throw Refusal("the --log server cannot be used: " + *problem);
  }
  if (!joblog::IsReadableAddress(value)) {
    throw Refusal(
        "the --log server address cannot be read (it is not repeated here, as it may hold a "
        "password): write it as postgresql://user@host:port/database, for example "
        "postgresql://station@db.shop.lan/serials");
  }
  if (joblog::HoldsPassword(value)) {
    throw Refusal("the --log server address " + Quoted(joblog::Describe(value)) +
                  " holds a password, which every user of this computer could read while the "
                  "program runs: leave it out of the address and put it in your password file "
                  "(~/.pgpass, or the file PGPASSFILE names) or in PGPASSWORD");
  }
}

// Checks the value by the option's rule and puts it where the option's row says.
void Apply(const OptionSpec& option, std::string_view value, CommandRequest& request) {
  if (option.name == "--log" && joblog::IsServerAddress(value)) {
    CheckServerAddress(value);
  }
  // --units comes first in the table, so every length is checked in the job's unit.
  const Units units = request.settings.units;
  const std::optional<std::string> accepted = AcceptedValue(option, value, units);
  if (!accepted) {
    const FormatResult format = option.kind == ValueKind::Format ? SerialFormat::ParseTyped(value)
                                                                 : FormatResult{};
    const FormatError* error = ProblemOf(format);
    throw Refusal(option.what + " " + Quoted(value) + " " +
                  (error ? FormatErrorWords(*error) : RuleOf(option, units)));
  }
  struct Store {
    CommandRequest& request;
    const std::string& text;
    void operator()(std::string JobSettings::*field) const { request.settings.*field = text; }
    void operator()(int JobSettings::*field) const { request.settings.*field = std::stoi(text); }
    void operator()(std::optional<std::string> CommandRequest::*file) const {
      request.*file = text;
    }
    void operator()(bool CommandRequest::*on) const { request.*on = true; }
    void operator()(void (*store)(CommandRequest&, std::string_view)) const {
      store(request, text);
    }
  };
  std::visit(Store{request, *accepted}, option.target);
}

const GivenOption* FirstOf(const std::vector<GivenOption>& given, OptionUse use) {
  const auto found = std::find_if(given.begin(), given.end(), [use](const GivenOption& option) {
    return option.option->use == use;
  });
  return found == given.end() ? nullptr : &*found;
}

// The options that count a job's texts, which a list of serials replaces.
constexpr std::array<std::string_view, 4> kCountingOptions{"--start", "--count", "--digits",
                                                           "--format"};

// Applies the given options of one use, in the table's order. A listed job
// needs none of the counting options.
void ApplyAll(const std::vector<GivenOption>& given, OptionUse use, CommandRequest& request,
              bool listed = false) {
  for (const OptionSpec& option : Options()) {
    if (option.use != use) {
      continue;
    }
    const auto found = std::find_if(given.begin(), given.end(), [&option](const GivenOption& g) {
      return g.option == &option;
    });
    if (found != given.end()) {
      Apply(option, found->value, request);
    } else if (!option.missing.empty() &&
               !(listed && std::find(kCountingOptions.begin(), kCountingOptions.end(),
                                     option.name) != kCountingOptions.end())) {
      throw Refusal(option.what + " is missing: " + option.missing);
    }
  }
}

// The options the classic standard file cannot carry, when given with --classic.
void CheckClassic(const std::vector<GivenOption>& given, const CommandRequest& request) {
  if (!request.settings.classic) {
    return;
  }
  if (request.settings.controller != ControllerProfile::Standard) {
    throw Refusal("--classic writes the standard file as first written: it goes with "
                  "--controller standard only");
  }
  if (request.settings.units != Units::Inch) {
    throw Refusal("--classic writes the standard file as first written, in inches: --units mm "
                  "cannot go with it");
  }
  for (const std::string_view name :
       {"--retract", "--spindle", "--dwell", "--park", "--digits", "--format", "--grid",
        "--slots", "--offsets", "--serials"}) {
    const auto found = std::find_if(given.begin(), given.end(), [name](const GivenOption& g) {
      return g.option->name == name;
    });
    if (found != given.end()) {
      throw Refusal("--classic writes the standard file as first written, which cannot carry " +
                    std::string(name));
    }
  }
}

bool Given(const std::vector<GivenOption>& given, std::string_view name) {
  return std::any_of(given.begin(), given.end(),
                     [name](const GivenOption& g) { return g.option->name == name; });
}

// The fixture's options, checked against each other: one layout, and the options
// that shape it only with it.
void CheckFixtureOptions(const std::vector<GivenOption>& given) {
  const int layouts = static_cast<int>(Given(given, "--grid")) +
                      static_cast<int>(Given(given, "--slots")) +
                      static_cast<int>(Given(given, "--offsets"));
  if (layouts > 1) {
    throw Refusal("--grid, --slots and --offsets each give the fixture's slots: give one of them");
  }
  if (Given(given, "--grid") != Given(given, "--pitch")) {
    throw Refusal(Given(given, "--grid") ? "--grid needs --pitch DX,DY: the step between slots"
                                         : "--pitch goes with --grid COLSxROWS");
  }
  if (Given(given, "--order") && !Given(given, "--grid")) {
    throw Refusal("--order goes with --grid COLSxROWS");
  }
  for (const std::string_view name : {"--skip", "--clearance"}) {
    if (Given(given, name) && layouts == 0) {
      throw Refusal(std::string(name) + " goes with a fixture: --grid, --slots or --offsets");
    }
  }
}

// A list of serials gives the job's texts and count: no option counts them
// beside it. True when a list is given.
bool CheckSerialListOptions(const std::vector<GivenOption>& given) {
  if (!Given(given, "--serials")) {
    if (Given(given, "--serials-column")) {
      throw Refusal("--serials-column goes with --serials FILE: it names the list's column");
    }
    return false;
  }
  for (const std::string_view name : kCountingOptions) {
    if (Given(given, name)) {
      throw Refusal("--serials gives the job's serials and their count: " + std::string(name) +
                    " cannot go with it");
    }
  }
  return true;
}

// The files a job writes, checked against each other.
void CheckFiles(const CommandRequest& request) {
  const auto& output = request.output;
  const auto& preview = request.preview;
  if (!output && !preview) {
    throw Refusal(
        "the output file is missing: give --output PATH, or --output - for standard output "
        "(or --preview PATH.svg for the picture alone)");
  }
  if (!output || !preview) {
    return;
  }
  if (*output == "-" && *preview == "-") {
    throw Refusal("--output and --preview cannot both go to standard output");
  }
  // One file cannot hold both: the program and the old file would both be lost.
  if (*output != "-" && *preview != "-" && SameOutputTarget(*output, *preview)) {
    throw Refusal("--output " + Quoted(*output) + " and --preview " + Quoted(*preview) +
                  " name the same file");
  }
}

}  // namespace

CommandRequest ParseCommandLine(std::span<const std::string_view> args) {
  CommandRequest request;
  ApplyOrientation(request.settings, kDefaultOrientation);
  ApplyArcCodes(request.settings, false);
  request.settings.plate_count.clear();

  const std::vector<GivenOption> given = ReadArguments(args);
  if (FirstOf(given, OptionUse::Info) != nullptr) {
    ApplyAll(given, OptionUse::Info, request);
    return request;
  }
  ApplyAll(given, OptionUse::Log, request);
  ApplyAll(given, OptionUse::Void, request);
  // Reading a log, or voiding a job in it, never makes one: a new log has no job to read.
  const bool changes_a_job = request.void_job || request.release_job || request.void_reason;
  const std::string change = request.release_job ? "--release" : "--void";
  if (request.export_texts && !request.log_export) {
    throw Refusal("--texts goes with --log-export PATH.csv");
  }
  if (!request.void_plates.empty() && !request.void_job) {
    throw Refusal("--plates goes with --void JOB");
  }
  if (request.create_log && (changes_a_job || request.log_export)) {
    throw Refusal("--create-log makes a new job log: " +
                  (request.log_export ? std::string("--log-export") : change) +
                  " works on an existing one, so they cannot go together");
  }
  if (changes_a_job) {
    if (request.void_job && request.release_job) {
      throw Refusal("--void and --release cannot go together");
    }
    if (const GivenOption* other = FirstOf(given, OptionUse::Job)) {
      throw Refusal(change + (request.release_job ? " frees a logged job's numbers" : " marks a logged job void") +
                    " and exits: " + std::string(other->option->name) + " cannot go with it");
    }
    if (request.log_export || request.log_import) {
      throw Refusal(change + " and " + (request.log_export ? "--log-export" : "--log-import") +
                    " cannot go together");
    }
    const std::optional<std::string>& job = request.release_job ? request.release_job : request.void_job;
    if (!job) {
      throw Refusal("--reason goes with --void JOB or --release JOB");
    }
    if (!request.void_reason) {
      throw Refusal(change + " needs --reason TEXT: the log keeps why the job is " +
                    (request.release_job ? "released" : "void"));
    }
    if (job->size() > 18) {
      throw Refusal("no logged job has the number " + *job);
    }
    return request;
  }
  if (request.log_import) {
    // The import is a command of its own: it copies the file's jobs and exits.
    // --allow-repeat alone of the job's options says how to take repeats.
    for (const GivenOption& option : given) {
      if (option.option->use != OptionUse::Job) {
        continue;
      }
      if (option.option->name != "--allow-repeat") {
        throw Refusal("--log-import copies a job log file and exits: " +
                      std::string(option.option->name) + " cannot go with it");
      }
      request.allow_repeat = true;
    }
    if (request.log_export) {
      throw Refusal("--log-import and --log-export cannot go together");
    }
    return request;
  }
  if (request.log_export) {
    // The export is a command of its own: it writes the log and exits.
    if (const GivenOption* job_option = FirstOf(given, OptionUse::Job)) {
      throw Refusal("--log-export writes the job log and exits: " +
                    std::string(job_option->option->name) + " cannot go with it");
    }
    return request;
  }
  if (request.create_log && FirstOf(given, OptionUse::Job) == nullptr) {
    return request;  // the log is made, and nothing else
  }
  const bool listed = CheckSerialListOptions(given);
  ApplyAll(given, OptionUse::Job, request, listed);
  ApplyZDirection(request.settings, request.zdirection.value_or(
                                        DefaultZDirectionFor(request.settings.controller)));
  CheckClassic(given, request);
  std::vector<std::string_view> names;
  for (const GivenOption& option : given) {
    names.push_back(option.option->name);
  }
  CheckCodeOptions(names, request);
  CheckFixtureOptions(given);
  const bool dwell_given = std::any_of(given.begin(), given.end(), [](const GivenOption& g) {
    return g.option->name == "--dwell";
  });
  if (dwell_given && request.settings.spindle_rpm.empty()) {
    // A dwell alone would be dropped without a word: it is the wait after M3.
    throw Refusal("--dwell needs --spindle: the dwell is the wait after the spindle starts");
  }
  if (!request.settings.spindle_rpm.empty() &&
      request.settings.controller == ControllerProfile::Standard) {
    // Mach-style and Fanuc-style controls read G4's P word as seconds or as
    // milliseconds by their setup: a wrong guess cuts with the spindle not up to speed.
    throw Refusal(
        "--spindle needs --controller linuxcnc or grbl: the standard profile writes no spindle "
        "words, as its controllers read the dwell (G4 P) in seconds or milliseconds by their "
        "setup; switch the spindle by hand");
  }
  CheckFiles(request);
  return request;
}

}  // namespace serial_engraver
