/*
 * Supplies the command line's rows for the Data Matrix and marking-rule options, and the store
 * functions those rows call with each value given. Each store function either writes into
 * request.settings or throws Refusal with words naming the bad value. Values with a fixed list are
 * first limited by the row's allowed names, so their store functions do no checks of their own.
 * Free text is checked here with the code-data parser, the identifier checker or CodeLength.
 * WithCodeOptions puts the rows into the main table. CheckCodeOptions runs once all options are
 * stored, because it needs both the names given and the finished request.
 */
#include "cli/CodeOptions.h"

#include <algorithm>
#include <array>
#include <string>

#include "cli/QuotedText.h"
#include "datamatrix/EncodeDataMatrix.h"
#include "datamatrix/UniqueIdentifier.h"
#include "generator/CodeData.h"
#include "generator/PrepareCode.h"

namespace serial_engraver {
namespace {

// The only allowed value, so the --code row accepts nothing but datamatrix and StoreCode never has
// to look at the value.
constexpr std::array<std::string_view, 1> kCodeNames{"datamatrix"};

// kSquareSizes as --code-size takes them.
constexpr std::array<std::string_view, datamatrix::kSquareSizes.size()> kSizeNames{
    "10", "12", "14", "16", "18", "20", "22", "24", "26", "32", "36", "40",
    "44", "48", "52", "64", "72", "80", "88", "96", "104", "120", "132", "144"};

// The options that mean nothing without --code.
constexpr std::array<std::string_view, 6> kCodeDetails{"--code-data",   "--code-uii",
                                                        "--code-size",   "--code-module",
                                                        "--code-tool",   "--code-at"};

// Completes the sentence "the code data "..." ", so each case starts with a verb.
// CharacterNotAllowed breaks out to the shared final return, which also covers any value outside
// the listed cases.
std::string CodeDataWords(const CodeDataError& error) {
  switch (error.problem) {
    case CodeDataProblem::Empty:
      return "is empty";
    case CodeDataProblem::TooLong:
      return "has more than " + std::to_string(kMaxCodeDataLength) + " characters";
    case CodeDataProblem::UnknownField:
      return "has the field " + Quoted(error.what) +
             ", which is none of {TEXT} {N} {YY} {YYYY} {MM} {DD} {WW} {DDD} {C}";
    case CodeDataProblem::UnclosedField:
      return "has a field without its closing brace: " + Quoted(error.what);
    case CodeDataProblem::CharacterNotAllowed:
      break;
  }
  return "has the character " + Quoted(error.what) +
         ", which is not printable ASCII (letters, digits, marks and the space)";
}

// The value is ignored: the row's allowed list holds only datamatrix, so being called at all means
// the code is wanted.
void StoreCode(CommandRequest& request, std::string_view /*value*/) {
  request.settings.code.enabled = true;
}

// The template is parsed only to refuse a bad one early. The text is stored as given, not the
// parse result.
void StoreData(CommandRequest& request, std::string_view value) {
  const CodeDataResult parsed = CodeData::Parse(value, {});
  if (const CodeDataError* error = ProblemOf(parsed)) {
    throw Refusal("the code data " + Quoted(value) + " " + CodeDataWords(*error));
  }
  request.settings.code.data = value;
}

// Completes "cannot be used: ". The two serial problems break out to the shared final sentence.
std::string IdentifierWords(const datamatrix::IdentifierError& error) {
  switch (error.problem) {
    case datamatrix::IdentifierProblem::CageNotFiveCharacters:
      return "the CAGE code must be five capital letters and digits, such as 0CVA5";
    case datamatrix::IdentifierProblem::PartEmpty:
      return "the part number is missing";
    case datamatrix::IdentifierProblem::PartTooLong:
      return "the part number has more than " + std::to_string(datamatrix::kMaxPartLength) +
             " characters";
    case datamatrix::IdentifierProblem::PartCharacter:
      return "the part number has the character " + Quoted(error.what) +
             ": an identifier takes capital letters, digits, - and / only";
    case datamatrix::IdentifierProblem::SerialTooLong:
    case datamatrix::IdentifierProblem::SerialCharacter:
      break;
  }
  return "the serial cannot be an identifier's";
}

// Splits at the first comma: "0CVA5,ABC-1" gives the cage "0CVA5" and the part "ABC-1". With no
// comma the part is empty and goes to the checker that way. A second comma stays inside the part
// and is checked with it.
void StoreIdentifier(CommandRequest& request, std::string_view value) {
  const std::size_t comma = value.find(',');
  const std::string_view cage = value.substr(0, comma);
  const std::string_view part =
      comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
  auto checked = datamatrix::CheckCageAndPart(cage, part);
  if (auto* error = std::get_if<datamatrix::IdentifierError>(&checked)) {
    throw Refusal("the unique identifier " + Quoted(value) + " cannot be used: " +
                  IdentifierWords(*error) + " (give --code-uii CAGE,PART)");
  }
  request.settings.code.cage = cage;
  request.settings.code.part = part;
}

// std::stoi cannot fail here: the row's OneOf list is kSizeNames, all decimal, so "144" becomes
// 144 rows.
void StoreSize(CommandRequest& request, std::string_view value) {
  request.settings.code.rows = std::stoi(std::string(value));
}

// Only checked with CodeLength. The text is kept as typed, not as a number.
void StoreModule(CommandRequest& request, std::string_view value) {
  if (!CodeLength(value)) {
    throw Refusal("the code module " + Quoted(value) + " must be a length in the job's unit "
                  "greater than 0, such as .020 (inches) or 0.5 (millimetres)");
  }
  request.settings.code.module = value;
}

// The V bits are matched exactly. "flat:" is five characters, so substr(5) is the diameter:
// "flat:.015" stores ".015". A bare "flat:" passes an empty diameter to CodeLength.
void StoreTool(CommandRequest& request, std::string_view value) {
  CodeSettings& code = request.settings.code;
  if (value == "v90" || value == "v60") {
    code.tool = value == "v90" ? CodeTool::V90 : CodeTool::V60;
    return;
  }
  if (value.starts_with("flat:") && CodeLength(value.substr(5))) {
    code.tool = CodeTool::Flat;
    code.flat_diameter = value.substr(5);
    return;
  }
  throw Refusal("the code tool " + Quoted(value) +
                " must be v90, v60 or flat:DIAMETER (a flat end mill of that diameter in the "
                "job's unit, such as flat:.015)");
}

// The index in kCodePlaceNames becomes the CodePlace, so the enum's order must match the names'
// order. The row's allowed list is kCodePlaceNames itself, so the value is one of them.
void StorePlace(CommandRequest& request, std::string_view value) {
  const auto found = std::find(kCodePlaceNames.begin(), kCodePlaceNames.end(), value);
  request.settings.code.place = static_cast<CodePlace>(found - kCodePlaceNames.begin());
}

// Any value other than "atf" gives Mil130. The row admits only atf and mil130.
void StoreRules(CommandRequest& request, std::string_view value) {
  request.settings.rules = value == "atf" ? MarkingRules::Atf : MarkingRules::Mil130;
}

// Linear search through the option names the user gave.
bool Given(std::span<const std::string_view> names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// Text rows carry no .rule, since their store functions throw complete sentences. OneOf rows state
// the rule instead.
std::vector<OptionSpec> CodeOptionRows() {
  using enum ValueKind;
  return {
      {.name = "--code",
       .kind = OneOf,
       .target = StoreCode,
       .allowed = kCodeNames,
       .what = "the code",
       .rule = "must be datamatrix",
       .value_name = "datamatrix",
       .help = "mill a Data Matrix (ECC200, square) beside each plate's\n"
               "text, as one dot at the centre of each dark module; the\n"
               "text and the code together are centred on X0 Y0"},
      {.name = "--code-data",
       .kind = Text,
       .target = StoreData,
       .what = "the code data",
       .value_name = "TEMPLATE",
       .help = "what the code carries (default {TEXT}, the text as\n"
               "engraved): printable ASCII and the fields {TEXT}, {N},\n"
               "{YY} {YYYY} {MM} {DD} {WW} {DDD} and {C} of --format"},
      {.name = "--code-uii",
       .kind = Text,
       .target = StoreIdentifier,
       .what = "the unique identifier",
       .value_name = "CAGE,PART",
       .help = "carry the unique item identifier instead (MIL-STD-130\n"
               "construct 2, ISO/IEC 15434 format 06): CAGE code, part\n"
               "number and the engraved text as the serial"},
      {.name = "--code-size",
       .kind = OneOf,
       .target = StoreSize,
       .allowed = kSizeNames,
       .what = "the code size",
       .value_name = "ROWS",
       .help = "rows of every symbol, 10 to 144 (default: the smallest\n"
               "square that holds each plate's data)"},
      {.name = "--code-module",
       .kind = Text,
       .target = StoreModule,
       .what = "the code module",
       .value_name = "SIZE",
       .help = "side of one module, in the job's unit\n(default " +
               std::string(kDefaultCodeModule) + ", in mm " + std::string(kDefaultCodeModuleMm) +
               ")"},
      {.name = "--code-tool",
       .kind = Text,
       .target = StoreTool,
       .what = "the code tool",
       .value_name = "TOOL",
       .help = "the tool that mills the dots (default v90):\n"
               "  v90, v60       a V bit of that angle, each dot milled\n"
               "                 deep enough to be 80% of the module\n"
               "  flat:DIAMETER  a flat end mill, dots at --depth\n"
               "a module the tool cannot mark within 60-105% is refused"},
      {.name = "--code-at",
       .kind = OneOf,
       .target = StorePlace,
       .allowed = kCodePlaceNames,
       .what = "the code's place",
       .rule = "must be right, left, above or below",
       .value_name = "PLACE",
       .help = "where the code sits as the text reads: right, left,\n"
               "above or below (default right)"},
      {.name = "--rules",
       .kind = OneOf,
       .target = StoreRules,
       .allowed = kMarkingRuleNames,
       .what = "the marking rules",
       .rule = "must be atf or mil130",
       .value_name = "atf|mil130",
       .help = "refuse a job that breaks these marking rules:\n"
               "  atf     text at least 1/16 in (1.6 mm) high, .003 in\n"
               "          (0.08 mm) deep\n"
               "  mil130  text at least .08 in high; code modules .0075\n"
               "          to .025 in, symbol at most 1 in, identifier\n"
               "          at most 50 characters"},
  };
}

// If the table has no --log row, find_if returns end() and the rows are appended at the end.
std::vector<OptionSpec> WithCodeOptions(std::vector<OptionSpec> options) {
  const auto log = std::find_if(options.begin(), options.end(),
                                [](const OptionSpec& option) { return option.name == "--log"; });
  std::vector<OptionSpec> rows = CodeOptionRows();
  options.insert(log, std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
  return options;
}

// Runs after every value is stored. Without --code, the first detail option given is refused;
// otherwise the checks below run in order.
void CheckCodeOptions(std::span<const std::string_view> names, const CommandRequest& request) {
  if (!request.settings.code.enabled) {
    for (const std::string_view detail : kCodeDetails) {
      if (Given(names, detail)) {
        throw Refusal(std::string(detail) + " goes with --code datamatrix");
      }
    }
    return;
  }
  // Both values were already stored by then, so the conflict is caught here rather than by either
  // store function.
  if (Given(names, "--code-data") && Given(names, "--code-uii")) {
    throw Refusal("--code-data and --code-uii cannot go together: the identifier is the code's "
                  "whole data");
  }
  // --classic alone is allowed: the early return above skips this check when no code is asked for.
  if (request.settings.classic) {
    throw Refusal("--classic writes the standard file as first written, which cannot carry --code");
  }
}

}  // namespace serial_engraver
