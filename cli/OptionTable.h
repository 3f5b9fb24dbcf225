// The command line's options, one row each: the name, the kind of value it takes
// and what that value must be, where the value goes, how a refusal names it, and
// its lines in --help. A new option is a new row; checks that tie two options
// together are in ParseCommandLine.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "cli/CommandRequest.h"

namespace serial_engraver {

enum class ValueKind {
  None,         // a switch, given alone: --swap-arcs
  Digits,       // digits 0 to 9, at least one: --start 0042
  Height,       // a length as the window's height entry takes them: .124, 1.2.
  Seconds,      // a plain number of seconds, at most one decimal point: 2, 1.5
  OneOf,        // exactly one of the option's `allowed` texts
  WholeNumber,  // a whole number from `least` to `most`, digits only
  Path,         // a file's path, or "-" for standard output where `standard_stream`
  Position,     // X,Y,Z: plain decimal numbers, X and Y may start with "-": -2,3.5,1
  Text,         // any text that is not empty: --reason
  Format,       // a serial format template: --format SN-{N}
  Date,         // a calendar date, YYYY-MM-DD: --date 2027-01-01
  Shaped,       // a text the row's `valid` function takes: --grid 3x2
};

// Which command an option belongs to. --help and --version go with anything;
// --log-export writes the log and exits, so it takes none of a job's options.
enum class OptionUse { Info, Job, Log, Void };

// Where an accepted value goes: a text field of the job's settings, a number field,
// a file of the request, a switch of the request, or a function that turns the
// text into the setting (called with an empty text for a switch).
using OptionTarget =
    std::variant<std::string JobSettings::*, int JobSettings::*,
                 std::optional<std::string> CommandRequest::*, bool CommandRequest::*,
                 void (*)(CommandRequest&, std::string_view)>;

struct OptionSpec {
  std::string_view name;  // "--depth"
  ValueKind kind = ValueKind::None;
  OptionUse use = OptionUse::Job;
  OptionTarget target;
  std::span<const std::string_view> allowed = {};  // OneOf
  // OneOf for a list whose items depend on the job's unit: used instead of `allowed`.
  std::span<const std::string_view> (*allowed_in)(Units) = nullptr;
  bool (*valid)(std::string_view) = nullptr;       // Shaped
  int least = 0;                                   // WholeNumber
  int most = 0;                                    // WholeNumber
  bool standard_stream = false;                    // Path: "-" is standard output
  std::string what = {};                           // how a refusal names the value: "the depth"
  std::string rule = {};             // what a refusal says the value must be; empty for the
                                     // kind's own rule ("is not one of: .001 .002 ...")
  std::string rule_mm = {};          // the rule in a millimetre job, where it names the unit
  std::string missing = {};          // for an option every job needs: how to give it
  std::string_view value_name = {};  // --help's name for the value: "D" in "--depth D"
  std::string help = {};             // --help's description; each "\n" starts an aligned line
};

// Every option, in the order --help lists them and the values are checked.
[[nodiscard]] std::span<const OptionSpec> Options();

// The row of an option name ("--depth"); nothing for a name that is no option.
[[nodiscard]] const OptionSpec* FindOption(std::string_view name);

// What a refusal says the value must be in a job in `units`: the row's rule, or
// its kind's.
[[nodiscard]] std::string RuleOf(const OptionSpec& option, Units units = Units::Inch);

// The text stored for a value the option accepts in a job in `units` ("1.2." is
// stored as "1.2"); nothing when it refuses the value.
[[nodiscard]] std::optional<std::string> AcceptedValue(const OptionSpec& option,
                                                       std::string_view value,
                                                       Units units = Units::Inch);

// The whole of --help.
void WriteUsage(std::ostream& out);

}  // namespace serial_engraver
