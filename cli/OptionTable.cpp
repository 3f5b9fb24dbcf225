/*
 * Holds every command-line option as one OptionSpec row: its value kind, where an accepted value
 * goes (a JobSettings or CommandRequest member, or a Store function that parses it into several
 * fields), the rule sentences for a refused value, and the --help text. MakeOptions builds the
 * rows, Options() caches them with WithCodeOptions' additions, and FindOption looks a name up
 * among them. AcceptedValue checks a typed value against its row and the job's units, returning
 * the text to keep or nothing, and RuleOf words the refusal. The Store functions parse their value
 * without checks, relying on the row's AcceptedValue check having passed it. WriteUsage prints
 * --help from the same rows, in their order.
 */
#include "cli/OptionTable.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <optional>
#include <vector>

#include "cli/CodeOptions.h"
#include "cli/QuotedText.h"
#include "cli/SerialListWords.h"
#include "generator/ControllerProfile.h"
#include "generator/FixtureLayout.h"
#include "generator/JobLimits.h"
#include "generator/JobOptions.h"
#include "generator/OrientationTable.h"
#include "generator/SerialList.h"
#include "generator/TextHeight.h"
#include "joblog/ServerAddress.h"
#include "serial/SerialFormat.h"
#include "rules/InputRules.h"
#include "rules/MachineOptionRules.h"

namespace serial_engraver {
namespace {

// The column where an option's description starts in --help.
constexpr std::size_t kHelpColumn = 21;

// The help text before the options; the largest plate count is filled in after it.
constexpr std::string_view kSynopsis =
    "Usage: serial-engraver-cli --start N --count N [--units inch|mm] [--height T]\n"
    "                           [--depth D] [--zsafe S] [--feed F]\n"
    "                           [--orientation 1..8] [--z plus|minus] [--swap-arcs]\n"
    "                           [--controller standard|linuxcnc|grbl]\n"
    "                           [--retract top|safe] [--classic]\n"
    "                           [--spindle RPM [--dwell SECONDS]] [--park X,Y,Z]\n"
    "                           [--output PATH] [--preview PATH.svg]\n"
    "                           [--digits N] [--format TEMPLATE]\n"
    "                           [--serials FILE|- [--serials-column NAME]]\n"
    "                           [--code datamatrix [--code-data TEMPLATE |\n"
    "                            --code-uii CAGE,PART] [--code-size ROWS]\n"
    "                           [--code-module SIZE] [--code-tool TOOL]\n"
    "                           [--code-at PLACE]] [--rules atf|mil130]\n"
    "                           [--grid COLSxROWS --pitch DX,DY [--order O] |\n"
    "                            --slots FILE | --offsets G54,G55,...]\n"
    "                           [--skip N,N,...] [--clearance Z]\n"
    "                           [--log PATH|URI [--create-log] | --no-log]\n"
    "                           [--allow-repeat]\n"
    "       serial-engraver-cli --create-log [--log PATH|URI]\n"
    "       serial-engraver-cli --log-export PATH.csv [--texts] [--log PATH]\n"
    "       serial-engraver-cli --void JOB [--plates N,N,...] --reason TEXT\n"
    "                           [--log PATH]\n"
    "       serial-engraver-cli --release JOB --reason TEXT [--log PATH]\n"
    "       serial-engraver-cli --log-import FILE.sqlite --log URI [--allow-repeat]\n"
    "\n"
    "Writes one G-code program (inches, or millimetres with --units mm) that\n"
    "engraves the numbers N, N+1, ... on a series of plates, each centred on X0 Y0,\n"
    "with a stop (M0) after every plate.\n"
    "\n";

// WriteUsage prints this after the last option's line; its opening newline leaves a blank line
// between the options and these paragraphs.
constexpr std::string_view kEpilogue =
    "\n"
    "Every program written to a file or standard output is recorded in the job log\n"
    "(numbers, settings, file, its size and SHA-256, time, user, host). Numbers that\n"
    "a logged job engraved before are refused before anything is written. The usual\n"
    "job log is made on first use; one named with --log that is not there is\n"
    "refused until it is made on purpose with --create-log.\n"
    "\n"
    "Exit status: 0 written, 1 the write failed, 2 refused (nothing written),\n"
    "3 written, but the job log could not be updated (the message says why).\n";

// --result's values.
constexpr std::array<std::string_view, 1> kResultNames{"json"};

// The orientations by number, kFirstOrientation to kLastOrientation.
constexpr std::array<std::string_view, 8> kOrientationNames{"1", "2", "3", "4", "5", "6", "7", "8"};
// ZDefaultWords indexes this list by the ZDirection value cast to a size, so a name's position
// must match its enumerator.
constexpr std::array<std::string_view, 2> kZDirectionNames{"plus", "minus"};  // ZDirection's order

// " (default .002)": --help's note of the value a job takes when the option is not given.
std::string DefaultWords(std::string_view value) { return " (default " + std::string(value) + ")"; }

// Filled at compile time from kProfileNames, so a profile added there becomes an allowed
// --controller value and part of its rule and its --z default note without a second list.
constexpr std::array<std::string_view, kProfileNames.size()> ProfileNameList() {
  std::array<std::string_view, kProfileNames.size()> names{};
  for (std::size_t i = 0; i < names.size(); ++i) {
    names[i] = kProfileNames[i].name;
  }
  return names;
}
constexpr std::array<std::string_view, kProfileNames.size()> kControllerNames = ProfileNameList();

// "a b c", as a list of accepted values reads.
std::string SpaceSeparated(std::span<const std::string_view> items) {
  // An empty list gives an empty text.
  std::string text;
  for (const std::string_view item : items) {
    text += text.empty() ? "" : " ";
    text += item;
  }
  return text;
}

// "a, b or c", as the choices read in a sentence.
std::string Alternatives(std::span<const std::string_view> items) {
  // Each item after the first is preceded by " or " when it is the last and ", " otherwise:
  // {"inch", "mm"} gives "inch or mm", one item gives itself, and none gives an empty text.
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    text += i == 0 ? "" : i + 1 == items.size() ? " or " : ", ";
    text += items[i];
  }
  return text;
}

void StoreOrientation(CommandRequest& request, std::string_view value) {
  // value[0] - '0' turns the digit into its number, "3" into 3; the OneOf check has matched the
  // value to kOrientationNames, so it is a single character from "1" to "8".
  ApplyOrientation(request.settings, value[0] - '0');
}

void StoreZDirection(CommandRequest& request, std::string_view value) {
  // Every value but "plus" gives Minus; the OneOf check lets only "plus" and "minus" through.
  request.zdirection = value == "plus" ? ZDirection::Plus : ZDirection::Minus;
}

// "\n(default plus for standard, minus for linuxcnc or grbl)": --z's default follows
// --controller.
std::string ZDefaultWords() {
  // Groups the profiles by their default direction, each group in kProfileNames' order: the first
  // group opens the note with "\n(default ", a later one follows after ", ", and a direction no
  // profile defaults to is skipped, so the note names only directions some profile uses.
  std::string text;
  for (const ZDirection direction : {ZDirection::Plus, ZDirection::Minus}) {
    std::vector<std::string_view> profiles;
    for (const ProfileName& row : kProfileNames) {
      if (DefaultZDirectionFor(row.profile) == direction) {
        profiles.push_back(row.name);
      }
    }
    if (profiles.empty()) {
      continue;
    }
    text += text.empty() ? "\n(default " : ", ";
    text += std::string(kZDirectionNames[static_cast<std::size_t>(direction)]) + " for " +
            Alternatives(profiles);
  }
  return text + ")";
}

void StoreController(CommandRequest& request, std::string_view value) {
  // A name ProfileNamed does not find falls back to Standard; the values allowed here are the
  // names of the same profile table.
  request.settings.controller = ProfileNamed(value).value_or(ControllerProfile::Standard);
}

// --units' names, in Units' order.
constexpr std::array<std::string_view, 2> kUnitNames{"inch", "mm"};

constexpr std::string_view UnitName(Units units) {
  // Indexes kUnitNames by the enum value, so that list has to keep Units' order.
  return kUnitNames[static_cast<std::size_t>(units)];
}

// Applied before every length, so the lengths given are checked in this unit and
// the ones not given take its defaults.
void StoreUnits(CommandRequest& request, std::string_view value) {
  // Only "mm" selects millimetres; the other accepted value, "inch", selects inches.
  ApplyUnits(request.settings, value == "mm" ? Units::Millimetre : Units::Inch);
}

// " (inch .002, mm 0.05)": a default that depends on --units.
std::string DefaultWords(std::string_view inch, std::string_view mm) {
  // DefaultWords(".002", "0.05") gives " (default .002, in mm 0.05)", the note for a default that
  // changes with --units.
  return " (default " + std::string(inch) + ", in mm " + std::string(mm) + ")";
}

void StoreSpindle(CommandRequest& request, std::string_view value) {
  // Kept as text; the row's WholeNumber check holds it between kMinSpindleRpm and kMaxSpindleRpm.
  request.settings.spindle_rpm = value;
}

// The three parts of "X,Y,Z"; nothing unless there are exactly three.
std::optional<std::array<std::string_view, 3>> PositionParts(std::string_view value) {
  // A comma must end the first and second parts and must be absent after the third: "-4,2.5,1"
  // gives "-4", "2.5" and "1", while "1,2" fails at the second part (no comma before the last) and
  // "1,2,3,4" fails at the third (a comma left). Empty parts such as those of ",," pass here and
  // are left to IsMachineNumber.
  std::array<std::string_view, 3> parts{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::size_t comma = value.find(',');
    if ((comma == std::string_view::npos) != (i + 1 == parts.size())) {
      return std::nullopt;
    }
    parts[i] = value.substr(0, comma);
    value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
  }
  return parts;
}

void StorePark(CommandRequest& request, std::string_view value) {
  const auto parts = PositionParts(value);
  if (!parts) {
    return;  // AcceptedValue has refused it
  }
  // X, Y and Z are kept as the texts typed, not as numbers.
  request.settings.park_x = (*parts)[0];
  request.settings.park_y = (*parts)[1];
  request.settings.park_z = (*parts)[2];
}

// --retract's names, in Retract's order.
constexpr std::array<std::string_view, 2> kRetractNames{"top", "safe"};

void StoreRetract(CommandRequest& request, std::string_view value) {
  // Only "safe" picks SafeZ; "top" picks MachineTop.
  request.settings.retract = value == "safe" ? Retract::SafeZ : Retract::MachineTop;
}

void StoreClassic(CommandRequest& request, std::string_view /*value*/) {
  request.settings.classic = true;
}

// "  1 x+ y+ (mirrored)": --orientation's rows, with the orientations that cut
// mirror images seen from above said so.
std::string OrientationLines() {
  // Each row opens with "\n  "; WriteUsage then indents every line after a newline to the
  // description column, so the rows stand two spaces inside the description.
  std::string text;
  for (const Orientation& row : kOrientationTable) {
    // Moves the letter by its offset from 'A' into the lower case (an 'X' from Letter() becomes
    // 'x') and adds the sign: a positive sign gives "+", any other "-".
    const auto axis = [](const AxisDirection& direction) {
      return std::string(1, static_cast<char>(direction.Letter() - 'A' + 'a')) +
             (direction.sign > 0 ? "+" : "-");
    };
    text += "\n  " + std::to_string(row.number) + " " + axis(row.up) + " " + axis(row.along);
    if (row.mirrored) {
      text += "  mirrored seen from above";
    }
  }
  return text;
}

// The items of a comma-separated list, "" for an empty item.
std::vector<std::string_view> CommaItems(std::string_view value) {
  // Splits at every comma, so an item is empty between two commas or at either end: "3,,7" gives
  // "3", "" and "7", "7," gives "7" and "", and an empty value gives one empty item. The result
  // always holds at least one item, and each item views into value, which must outlive it.
  std::vector<std::string_view> items;
  for (std::size_t start = 0;;) {
    const std::size_t comma = value.find(',', start);
    items.push_back(value.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) {
      return items;
    }
    start = comma + 1;
  }
}

// One to four digits, not all '0', so 1 to 9999 with leading zeros allowed: "0012" passes and
// "0000" does not, and the stoi calls in StoreGrid cannot overflow.
bool IsSmallCount(std::string_view text) {
  return !text.empty() && text.size() <= 4 && ValidateDigits(text) &&
         text.find_first_not_of('0') != std::string_view::npos;
}

// "3x2": columns and rows, each 1 to 9999.
bool IsGridSize(std::string_view value) {
  // Splits at the first 'x' or 'X'; both sides must be small counts, so "3x2" and "3X2" pass while
  // "x2" and "3x" fail on an empty side.
  const std::size_t x = value.find_first_of("xX");
  return x != std::string_view::npos && IsSmallCount(value.substr(0, x)) &&
         IsSmallCount(value.substr(x + 1));
}

bool IsPitch(std::string_view value) {
  const std::vector<std::string_view> items = CommaItems(value);
  // Exactly two items, each a plain decimal; true lets them start with a minus sign, as the
  // --pitch rule says, while IsClearance passes false for a height that may not.
  return items.size() == 2 && IsPlainDecimal(items[0], true) && IsPlainDecimal(items[1], true);
}

bool IsWordList(std::string_view value) {
  const std::vector<std::string_view> items = CommaItems(value);
  // Only empty items are refused ("G54,,G55", a comma at either end); whether a word is a real
  // work offset is not checked here.
  return std::none_of(items.begin(), items.end(), [](std::string_view item) { return item.empty(); });
}

bool IsSlotNumberList(std::string_view value) {
  const std::vector<std::string_view> items = CommaItems(value);
  return std::all_of(items.begin(), items.end(), [](std::string_view item) {
    // Each item is one to six digits, so StoreSkips' stoi and StorePlates' stoll cannot overflow;
    // zero and repeated numbers pass here. --skip and --plates share this check.
    return !item.empty() && item.size() <= 6 && ValidateDigits(item);
  });
}

bool IsClearance(std::string_view value) { return IsPlainDecimal(value, false); }

void StoreGrid(CommandRequest& request, std::string_view value) {
  FixtureEntries& fixture = request.settings.fixture;
  // The same first 'x' or 'X' IsGridSize split at; each side holds at most four digits, so "12x3"
  // gives 12 columns and 3 rows without a failing stoi.
  const std::size_t x = value.find_first_of("xX");
  fixture.kind = FixtureKind::Grid;
  fixture.columns = std::stoi(std::string(value.substr(0, x)));
  fixture.rows = std::stoi(std::string(value.substr(x + 1)));
}

void StorePitch(CommandRequest& request, std::string_view value) {
  const std::vector<std::string_view> items = CommaItems(value);
  // items[0] and items[1] exist because IsPitch accepted exactly two; both stay text, signs
  // included.
  request.settings.fixture.pitch_x = items[0];
  request.settings.fixture.pitch_y = items[1];
}

// --order's names, in SlotOrder's order.
constexpr std::array<std::string_view, 3> kOrderNames{"rows", "columns", "snake"};

void StoreOrder(CommandRequest& request, std::string_view value) {
  const auto found = std::find(kOrderNames.begin(), kOrderNames.end(), value);
  // The name's index in kOrderNames is cast to SlotOrder: "snake", the third name, gives the third
  // enumerator, so a new order needs its name added in the same place.
  request.settings.fixture.order = static_cast<SlotOrder>(found - kOrderNames.begin());
}

// The list is read here, once: the job is checked and written from what was read.
void StoreSlots(CommandRequest& request, std::string_view value) {
  // The file is copied whole, bytes unchanged, into slot_list; a file that cannot be opened leaves
  // in failed and throws a Refusal naming the path and errno's text, while an empty file reads as
  // an empty slot_list.
  const std::string path(value);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in || in.bad()) {
    throw Refusal("the slot list " + Quoted(path) + " cannot be read: " + std::strerror(errno));
  }
  // Kind, list and path are set only after the read succeeded, so a refused list leaves request as
  // it was.
  request.settings.fixture.kind = FixtureKind::List;
  request.settings.fixture.slot_list = text.str();
  request.slots_file = path;
}

// The list is read here, once, a line at a time: the job is checked and written
// from the texts read. --serials-column comes before it in the table.
void StoreSerials(CommandRequest& request, std::string_view value) {
  // "-" reads standard input and names it so in messages; any other path is opened as a binary
  // file and quoted in them.
  const std::string path(value);
  const bool standard_input = path == "-";
  const std::string name = standard_input ? "standard input" : Quoted(path);
  std::ifstream file;
  if (!standard_input) {
    file.open(path, std::ios::binary);
    if (!file) {
      throw Refusal("the serial list " + name + " cannot be read: " + std::strerror(errno),
                    "SerialListUnreadable");
    }
  }
  std::istream& in = standard_input ? std::cin : file;
  const SerialListResult read = ReadSerialList(in, request.serials_column);
  // A stream error while reading is reported as unreadable, before the list's own problems, which
  // carry their own problem name.
  if (in.bad()) {
    throw Refusal("the serial list " + name + " cannot be read: " + std::strerror(errno),
                  "SerialListUnreadable");
  }
  if (const SerialListError* problem = ProblemOf(read)) {
    // The path as typed ("line 7 of serials.csv"), quoted only when it holds a
    // character that could move the terminal's cursor.
    const bool plain = std::none_of(path.begin(), path.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x20 || c == '\x7f';
    });
    throw Refusal(SerialListWords(*problem, standard_input ? "standard input"
                                             : plain       ? path
                                                           : Quoted(path)),
                  SerialListProblemName(problem->problem));
  }
  // std::get takes the list only after ProblemOf found no problem in read; request is changed only
  // here, so a refused list leaves it untouched.
  request.settings.serial_list = std::get<std::vector<std::string>>(read);
  request.serials_file = path;
}

void StoreOffsets(CommandRequest& request, std::string_view value) {
  FixtureEntries& fixture = request.settings.fixture;
  fixture.kind = FixtureKind::Offsets;
  for (const std::string_view item : CommaItems(value)) {
    std::string word(item);
    std::transform(word.begin(), word.end(), word.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    fixture.offsets.push_back(word);
  }
}

void StoreSkips(CommandRequest& request, std::string_view value) {
  for (const std::string_view item : CommaItems(value)) {
    // IsSlotNumberList allowed one to six digits per item, so stoi stays in range; skips are
    // appended in the order given, repeats included.
    request.settings.fixture.skips.push_back(std::stoi(std::string(item)));
  }
}

void StorePlates(CommandRequest& request, std::string_view value) {
  for (const std::string_view item : CommaItems(value)) {
    // Plate numbers as IsSlotNumberList allowed them, kept as 64-bit numbers and appended in the
    // order given.
    request.void_plates.push_back(std::stoll(std::string(item)));
  }
}

void StoreClearance(CommandRequest& request, std::string_view value) {
  // Kept as typed; IsClearance allowed no minus sign.
  request.settings.fixture.clearance_z = value;
}

void StoreSwappedArcs(CommandRequest& request, std::string_view /*value*/) {
  ApplyArcCodes(request.settings, true);
}

// Rows use designated initializers, so a member a row leaves out keeps OptionSpec's default; rows
// with no .kind, such as --swap-arcs or --no-log, leave kind at that default. Each .target is a
// member pointer into JobSettings or CommandRequest, or a Store function. The rows' order is the
// order --help prints them in.
std::vector<OptionSpec> MakeOptions() {
  using enum ValueKind;
  // The limits are spelt into rules and help from the constants, so --count's "0 to N" and
  // --digits' range follow kMaxPlateCount and the fixed-digit limits.
  const std::string max_count = std::to_string(kMaxPlateCount);
  const std::string fixed_digits =
      std::to_string(kMinFixedDigits) + " to " + std::to_string(kMaxFixedDigits);
  return {
      {.name = "--start",
       .kind = Digits,
       .target = &JobSettings::starting_number,
       .what = "the starting number",
       .missing = "give --start N",
       .value_name = "N",
       .help = "number engraved on the first plate (digits only)"},
      {.name = "--count",
       .kind = Digits,
       .target = &JobSettings::plate_count,
       .what = "the number of plates",
       .rule = "must be digits 0 to 9 only (0 to " + max_count + ")",
       .missing = "give --count N",
       .value_name = "N",
       .help = "number of plates, 0 to " + max_count},
      {.name = "--units",
       .kind = OneOf,
       .target = StoreUnits,
       .allowed = kUnitNames,
       .what = "the unit",
       .rule = "must be " + Alternatives(kUnitNames),
       .value_name = "inch|mm",
       .help = "unit of every length and of the feed rate" + DefaultWords(UnitName(kDefaultUnits)) +
               ":\n"
               "  inch  G20; lengths in inches, feed in in./min.\n"
               "  mm    G21; lengths in millimetres, feed in mm/min.\n"
               "--height, --depth, --zsafe, --feed and --park are in this\n"
               "unit; their defaults and lists follow it"},
      {.name = "--height",
       .kind = Height,
       .target = &JobSettings::text_height,
       .what = "the text height",
       .rule = "must be a number of inches such as .124: digits with at most one decimal point "
               "among them (full stops after the last digit are ignored, as in 1.2.)",
       .rule_mm = "must be a number of millimetres such as 3.2: digits with at most one decimal "
                  "point among them (full stops after the last digit are ignored, as in 1.2.)",
       .value_name = "T",
       .help = "text height" + DefaultWords(kDefaultTextHeight, kMillimetreDefaults.text_height) +
               ";\nat least " + std::string(kMinimumHeightText) + ", in mm " +
               std::string(kMinimumHeightTextMm) + ": a smaller height is refused"},
      {.name = "--depth",
       .kind = OneOf,
       .target = &JobSettings::depth,
       .allowed = kDepthItems,
       .allowed_in = DepthItems,
       .what = "the depth",
       .value_name = "D",
       .help = "engraving depth, .001 to .020 by .001; in mm 0.02 to 0.50\nby 0.01" +
               DefaultWords(kDefaultDepth, kMillimetreDefaults.depth)},
      {.name = "--zsafe",
       .kind = OneOf,
       .target = &JobSettings::safe_z,
       .allowed = kSafeZItems,
       .allowed_in = SafeZItems,
       .what = "the safe Z distance",
       .value_name = "S",
       .help = "safe Z travel: " + SpaceSeparated(kSafeZItems) + ";\nin mm " +
               SpaceSeparated(kSafeZItemsMm) + "\n" +
               DefaultWords(kDefaultSafeZ, kMillimetreDefaults.safe_z).substr(1)},
      {.name = "--feed",
       .kind = OneOf,
       .target = &JobSettings::feed_rate,
       .allowed = kFeedRateItems,
       .allowed_in = FeedRateItems,
       .what = "the feed rate",
       .value_name = "F",
       .help = "feed rate in in./min.: .5 or 1 to 30; in mm/min.:\n" +
               SpaceSeparated(std::span(kFeedRateItemsMm).first(13)) + "\n" +
               SpaceSeparated(std::span(kFeedRateItemsMm).subspan(13)) + "\n" +
               DefaultWords(kDefaultFeedRate, kMillimetreDefaults.feed_rate).substr(1)},
      {.name = "--orientation",
       .kind = OneOf,
       .target = StoreOrientation,
       .allowed = kOrientationNames,
       .what = "the orientation",
       .rule = "must be " + std::to_string(kFirstOrientation) + " to " +
               std::to_string(kLastOrientation),
       .value_name = "1..8",
       .help = "text orientation, up axis then reading axis" +
               DefaultWords(std::to_string(kDefaultOrientation)) + ":" + OrientationLines()},
      {.name = "--z",
       .kind = OneOf,
       .target = StoreZDirection,
       .allowed = kZDirectionNames,
       .what = "the Z direction",
       .rule = "must be " + Alternatives(kZDirectionNames),
       .value_name = "plus|minus",
       .help = "sign of Z that moves into the work" + ZDefaultWords()},
      {.name = "--swap-arcs",
       .target = StoreSwappedArcs,
       .help = "write clockwise arcs with G3 and counter-clockwise with G2"},
      {.name = "--controller",
       .kind = OneOf,
       .target = StoreController,
       .allowed = kControllerNames,
       .what = "the controller",
       .rule = "must be " + Alternatives(kControllerNames),
       .value_name = "C",
       .help = "the controller the program is for" + DefaultWords(NameOf(kDefaultController)) +
               ":\n"
               "  standard  M98 sub-programs (Mach, Fanuc-style)\n"
               "  linuxcnc  LinuxCNC 2.7 and later (o-word subroutines)\n"
               "  grbl      GRBL 1.1, grblHAL, FluidNC (no sub-programs)"},
      {.name = "--retract",
       .kind = OneOf,
       .target = StoreRetract,
       .allowed = kRetractNames,
       .what = "the retract",
       .rule = "must be " + Alternatives(kRetractNames),
       .value_name = "top|safe",
       .help = "how the tool leaves where it stands at the start and after\n"
               "every stop (the operator may have jogged it anywhere),\n"
               "before any move over X and Y (default top):\n"
               "  top   up to the top of Z travel (G90 G53 G0 Z0; in\n"
               "        standard G91 G28 Z0), over X0 Y0, down to safe Z\n"
               "  safe  to the safe Z alone, for machines without homing"},
      {.name = "--classic",
       .target = StoreClassic,
       .help = "write the standard file as first written, byte for byte:\n"
               "no modes stated, plunges at rapid, one rapid in X, Y and\n"
               "Z together at every stop; standard only, and with none\n"
               "of --units mm, --retract, --spindle, --dwell, --park,\n"
               "--digits and --format"},
      {.name = "--spindle",
       .kind = WholeNumber,
       .target = StoreSpindle,
       .least = kMinSpindleRpm,
       .most = kMaxSpindleRpm,
       .what = "the spindle speed",
       .value_name = "RPM",
       .help = "start the spindle (M3 S RPM) before every plate and stop it\n"
               "(M5) before every stop and at the end; linuxcnc and grbl\n"
               "only (default: no spindle words)"},
      {.name = "--dwell",
       .kind = Seconds,
       .target = &JobSettings::dwell_seconds,
       .what = "the dwell",
       .rule = "must be a number of seconds from 0 to " + std::to_string(kMaxDwellSeconds) +
               ", such as 2 or 1.5",
       .value_name = "SECONDS",
       .help = "wait after starting the spindle (G4 P), 0 to " +
               std::to_string(kMaxDwellSeconds) + " s; needs\n--spindle" +
               DefaultWords(kDefaultDwell)},
      {.name = "--park",
       .kind = Position,
       .target = StorePark,
       .what = "the load position",
       .rule = "must be X,Y,Z in inches such as -4,2.5,1: three plain decimal numbers; X and Y "
               "may start with -, Z is a height above the work and may not",
       .rule_mm = "must be X,Y,Z in millimetres such as -100,60,25: three plain decimal numbers; "
                  "X and Y may start with -, Z is a height above the work and may not",
       .value_name = "X,Y,Z",
       .help = "load position, in the job's unit: at every stop the tool\n"
               "rises to Z alone, then goes to X,Y; after it, back over\n"
               "X0 Y0 and down to the safe Z. Z is the height above the\n"
               "work (Z0), away from it whatever --z says, at least\n"
               "--zsafe (default: none, the tool waits over X0 Y0 at the\n"
               "safe Z)"},
      {.name = "--grid",
       .kind = Shaped,
       .target = StoreGrid,
       .valid = IsGridSize,
       .what = "the grid",
       .rule = "must be COLUMNSxROWS, such as 3x2: two whole numbers from 1",
       .value_name = "COLSxROWS",
       .help = "a fixture of slots in a grid, filled a load at a time with\n"
               "one stop per load: slot 1 centred on X0 Y0, columns along\n"
               "X, rows along Y, --pitch apart; needs --pitch"},
      {.name = "--pitch",
       .kind = Shaped,
       .target = StorePitch,
       .valid = IsPitch,
       .what = "the pitch",
       .rule = "must be DX,DY in the job's unit, such as 1.5,-0.75: two plain decimal numbers, "
               "either may start with -",
       .value_name = "DX,DY",
       .help = "the grid's step from column to column along X and from row\n"
               "to row along Y (a negative pitch grows the other way)"},
      {.name = "--order",
       .kind = OneOf,
       .target = StoreOrder,
       .allowed = kOrderNames,
       .what = "the order",
       .rule = "must be " + Alternatives(kOrderNames),
       .value_name = "rows|columns|snake",
       .help = "how the grid's slots are numbered and filled\n(default rows):\n"
               "  rows     along X first, row after row\n"
               "  columns  along Y first, column after column\n"
               "  snake    rows, every other one back the other way"},
      {.name = "--slots",
       .kind = Path,
       .target = StoreSlots,
       .what = "the slot list",
       .value_name = "FILE",
       .help = "a fixture of slots listed in a CSV file: one X,Y per line,\n"
               "in the job's unit, in slot order"},
      {.name = "--offsets",
       .kind = Shaped,
       .target = StoreOffsets,
       .valid = IsWordList,
       .what = "the work offsets",
       .rule = "must be work offsets separated by commas, such as G54,G55,G56",
       .value_name = "G54,G55,...",
       .help = "a fixture of work offsets, one part at X0 Y0 of each: G54\n"
               "to G59 (and G59.1 to G59.3 for linuxcnc); the program\n"
               "selects them, never sets one, and ends in the first"},
      {.name = "--skip",
       .kind = Shaped,
       .target = StoreSkips,
       .valid = IsSlotNumberList,
       .what = "the slots to skip",
       .rule = "must be slot numbers separated by commas, such as 3,7",
       .value_name = "N,N,...",
       .help = "leave these slots of the fixture empty"},
      {.name = "--clearance",
       .kind = Shaped,
       .target = StoreClearance,
       .valid = IsClearance,
       .what = "the clearance",
       .rule = "must be a height above the work in the job's unit, such as .5: a plain decimal "
               "number",
       .value_name = "Z",
       .help = "the height above the work the tool rises to between two\n"
               "parts of a load, at least --zsafe (default: the top of Z\n"
               "travel, or the --park Z; between work offsets always the\n"
               "top unless --retract safe)"},
      {.name = "--output",
       .kind = Path,
       .target = &CommandRequest::output,
       .standard_stream = true,
       .what = "the output path",
       .value_name = "PATH",
       .help = "file to write, replaced in one step; - for standard output"},
      {.name = "--preview",
       .kind = Path,
       .target = &CommandRequest::preview,
       .standard_stream = true,
       .what = "the preview path",
       .value_name = "PATH.svg",
       .help = "also write a picture (SVG) of the first plate's toolpath,\n"
               "seen from +Z with Y up, replaced in one step; - for\n"
               "standard output. Without --output, only the picture is\n"
               "written"},
      {.name = "--digits",
       .kind = WholeNumber,
       .target = &JobSettings::digits,
       .least = kMinFixedDigits,
       .most = kMaxFixedDigits,
       .what = "the number of digits",
       .value_name = "N",
       .help = "engrave every number with N digits (" + fixed_digits +
               "), padded with\n"
               "leading zeros: 42 with --digits 6 is 000042"},
      {.name = "--format",
       .kind = Format,
       .target = &JobSettings::serial_format,
       .what = "the serial format",
       .value_name = "TEMPLATE",
       .help = "what each plate engraves (default {N}, the number):\n"
               "literal A-Z 0-9 - / . and space (one at a time, not at\n"
               "either end), and the fields\n"
               "{N} the number (exactly once; --digits pads it),\n"
               "{YY} {YYYY} {MM} {DD} today's date, {WW} its ISO week\n"
               "(beside {WW}, {YY} {YYYY} are the week's year),\n"
               "{DDD} its day of the year, {C} a check character\n"
               "(ISO/IEC 7064) over the letters and digits before it.\n"
               "At most " + std::to_string(kMaxSerialLength) +
               " characters: SN-{YY}{N} with --digits 6\n"
               "is SN-26000042"},
      {.name = "--date",
       .kind = Date,
       .target = &JobSettings::job_date,
       .what = "the job's date",
       .value_name = "YYYY-MM-DD",
       .help = "the day the format's date fields are dated (default\n"
               "today): a lot made yesterday, or a job made again"},
      {.name = "--serials-column",
       .kind = Text,
       .target = &CommandRequest::serials_column,
       .what = "the serials' column",
       .value_name = "NAME",
       .help = "read --serials as a CSV file with a header row: the\n"
               "serials are the column the header names NAME"},
      {.name = "--serials",
       .kind = Path,
       .target = StoreSerials,
       .standard_stream = true,
       .what = "the serial list",
       .value_name = "FILE",
       .help = "engrave the serials listed in FILE (- for standard input),\n"
               "one a line, in order, one a part: texts handed over by the\n"
               "shop's systems, each of A-Z 0-9 - / . and single spaces, at\n"
               "most " + std::to_string(kMaxSerialLength) +
               " characters, none twice. The job's count is the\n"
               "list's; not with --start, --count, --digits or --format.\n"
               "Blank lines at the end are ignored; any other bad line\n"
               "refuses the whole list"},
      {.name = "--log",
       .kind = Path,
       .use = OptionUse::Log,
       .target = &CommandRequest::log,
       .what = "the log path",
       .value_name = "PATH",
       .help = "job log to check against and add to (default\n"
               "$XDG_DATA_HOME/serial-engraver/jobs.sqlite, or\n"
               "~/.local/share/serial-engraver/jobs.sqlite); or a registry\n"
               "shared by a shop's stations on a PostgreSQL server:\n"
               "postgresql://user@host/database (never a password in it:\n"
               "it comes from ~/.pgpass, PGPASSFILE or PGPASSWORD)"},
      {.name = "--create-log",
       .use = OptionUse::Log,
       .target = &CommandRequest::create_log,
       .help = "make a new, empty job log at --log (a file, with its\n"
               "folders, or the registry's tables in a server database)\n"
               "when none is there; a job log that is there is left as\n"
               "it is, and a file or database holding anything else is\n"
               "refused. Without it a --log that is not there is refused.\n"
               "Alone, it makes the log and exits"},
      {.name = "--no-log",
       .target = &CommandRequest::no_log,
       .help = "keep this job out of the job log (it is still checked\n"
               "against the log)"},
      {.name = "--allow-repeat",
       .target = &CommandRequest::allow_repeat,
       .help = "engrave numbers that a logged job has engraved before;\n"
               "with --log-import, copy such jobs as agreed repeats"},
      {.name = "--log-export",
       .kind = Path,
       .use = OptionUse::Log,
       .target = &CommandRequest::log_export,
       .standard_stream = true,
       .what = "the export path",
       .value_name = "PATH.csv",
       .help = "write the whole job log as CSV (- for standard output)\n"
               "and exit"},
      {.name = "--texts",
       .use = OptionUse::Log,
       .target = &CommandRequest::export_texts,
       .help = "with --log-export, one row per text instead of per job:\n"
               "job, plate, load, slot, text, state and reason"},
      {.name = "--log-import",
       .kind = Path,
       .use = OptionUse::Log,
       .target = &CommandRequest::log_import,
       .what = "the job log file to import",
       .value_name = "FILE.sqlite",
       .help = "copy every job of this station's job log file (left\n"
               "unchanged) into the registry on the server --log URI\n"
               "names, all or none, and exit"},
      {.name = "--void",
       .kind = Digits,
       .use = OptionUse::Void,
       .target = &CommandRequest::void_job,
       .what = "the job number",
       .rule = "must be a job's number as the Job Log window and the CSV show it",
       .value_name = "JOB",
       .help = "mark the logged job JOB void (its plates scrapped): its\n"
               "numbers stay taken; needs --reason, and exits"},
      {.name = "--release",
       .kind = Digits,
       .use = OptionUse::Void,
       .target = &CommandRequest::release_job,
       .what = "the job number",
       .rule = "must be a job's number as the Job Log window and the CSV show it",
       .value_name = "JOB",
       .help = "free the numbers of the reserved or failed job JOB, whose\n"
               "program you are sure was never cut (a run that was\n"
               "stopped, a full disk); it stays in the log, marked\n"
               "released. Needs --reason, and exits"},
      {.name = "--reason",
       .kind = Text,
       .use = OptionUse::Void,
       .target = &CommandRequest::void_reason,
       .what = "the reason",
       .value_name = "TEXT",
       .help = "why the job given with --void is void, or with --release\n"
               "is released"},
      {.name = "--plates",
       .kind = Shaped,
       .use = OptionUse::Void,
       .target = StorePlates,
       .valid = IsSlotNumberList,
       .what = "the plates",
       .rule = "must be plate numbers separated by commas, such as 3,7",
       .value_name = "N,N,...",
       .help = "with --void, mark only these plates of the job void (1\n"
               "for its first): their numbers stay taken, the rest of\n"
               "the job stays written"},
      // --result: a script's answer. Any command takes it, so it goes with the log's options.
      {.name = "--result",
       .kind = OneOf,
       .use = OptionUse::Log,
       .target = &CommandRequest::result,
       .allowed = kResultNames,
       .what = "the result",
       .rule = "must be json",
       .value_name = "json",
       .help = "also answer with one JSON object on standard output (on\n"
               "standard error when the program, the picture or the CSV\n"
               "goes to standard output): for a job its number in the\n"
               "log, the log, the program's file, size and SHA-256, and\n"
               "every part's load, slot and text; for --void, --release\n"
               "and --log-import what changed; for a refusal or failure\n"
               "the exit status, the problem's name and its message"},
      {.name = "--help",
       .use = OptionUse::Info,
       .target = &CommandRequest::help,
       .help = "show this help and exit"},
      {.name = "--version",
       .use = OptionUse::Info,
       .target = &CommandRequest::version,
       .help = "show the version and exit"},
  };
}

// The values a OneOf option takes in a job in `units`.
std::span<const std::string_view> AllowedIn(const OptionSpec& option, Units units) {
  // A row with allowed_in (--depth, --zsafe, --feed) takes its list from the job's units; every
  // other OneOf row uses its fixed allowed list.
  return option.allowed_in != nullptr ? option.allowed_in(units) : option.allowed;
}

}  // namespace

std::span<const OptionSpec> Options() {
  // Built once, on the first call, with WithCodeOptions' rows added to MakeOptions'; the vector is
  // never changed afterwards, so spans and pointers into it stay valid for the whole run.
  static const std::vector<OptionSpec> options = WithCodeOptions(MakeOptions());
  return options;
}

const OptionSpec* FindOption(std::string_view name) {
  const std::span<const OptionSpec> options = Options();
  // A linear search for the exact name, dashes included; nullptr when no row has it.
  const auto found = std::find_if(options.begin(), options.end(),
                                  [name](const OptionSpec& option) { return option.name == name; });
  return found == options.end() ? nullptr : &*found;
}

// The row's own sentence comes first (rule_mm for a job in millimetres, else rule), then a
// sentence for its kind. --depth has no rule, so a refused depth reads "is not one of: " and the
// list for the job's unit, followed by " (mm)" or " (inch)" because its list depends on the units.
std::string RuleOf(const OptionSpec& option, Units units) {
  if (units == Units::Millimetre && !option.rule_mm.empty()) {
    return option.rule_mm;
  }
  if (!option.rule.empty()) {
    return option.rule;
  }
  switch (option.kind) {
    case ValueKind::Digits:
      return "must be digits 0 to 9 only";
    case ValueKind::OneOf:
      return "is not one of: " + SpaceSeparated(AllowedIn(option, units)) +
             (option.allowed_in != nullptr ? " (" + std::string(UnitName(units)) + ")" : "");
    case ValueKind::WholeNumber:
      return "must be " + std::to_string(option.least) + " to " + std::to_string(option.most);
    case ValueKind::Path:
      return "names no file: the file name is empty";
    case ValueKind::Text:
      return "must not be empty";
    case ValueKind::Format:
      return "is not a serial format";
    case ValueKind::Date:
      return "must be a calendar date, YYYY-MM-DD";
    case ValueKind::Shaped:
    case ValueKind::None:
    case ValueKind::Height:
    case ValueKind::Seconds:
    case ValueKind::Position:
      break;
  }
  // Kinds without a general sentence, such as a Shaped row with no rule, end here.
  return "is not accepted";
}

// Returns the text to keep, which can differ from the one typed (a Height replacement, a
// WholeNumber without leading zeros, DwellSecondsValue's text), or nothing when the value is
// refused, for RuleOf to word. A row that takes no value gets an empty text.
std::optional<std::string> AcceptedValue(const OptionSpec& option, std::string_view value,
                                         Units units) {
  switch (option.kind) {
    case ValueKind::None:
      return std::string();
    case ValueKind::Digits:
      // Digits are kept as typed, leading zeros included, unlike WholeNumber; an empty value is
      // refused first.
      if (value.empty() || !ValidateDigits(value)) {
        return std::nullopt;
      }
      return std::string(value);
    case ValueKind::Height: {
      // The text HeightReplacement gives, when it gives one, is what is checked and kept; an empty
      // text or a lone "." is refused before ValidateHeight sees it.
      std::string text = HeightReplacement(value).value_or(std::string(value));
      if (text.empty() || text == "." || !ValidateHeight(text)) {
        return std::nullopt;
      }
      return text;
    }
    case ValueKind::Seconds:
      return DwellSecondsValue(value);
    case ValueKind::OneOf: {
      // The list depends on the units for rows with allowed_in, so the same value can pass in a
      // job in one unit and fail in the other.
      const std::span<const std::string_view> allowed = AllowedIn(option, units);
      if (std::find(allowed.begin(), allowed.end(), value) == allowed.end()) {
        return std::nullopt;
      }
      return std::string(value);
    }
    case ValueKind::WholeNumber: {
      // No more characters than the largest value has digits: "06" is 6, "006" is refused.
      const std::size_t widest = std::to_string(option.most).size();
      if (value.empty() || value.size() > widest || !ValidateDigits(value)) {
        return std::nullopt;
      }
      const int number = std::stoi(std::string(value));
      if (number < option.least || number > option.most) {
        return std::nullopt;
      }
      return std::to_string(number);
    }
    case ValueKind::Position: {
      const auto parts = PositionParts(value);
      if (!parts) {
        return std::nullopt;
      }
      for (std::size_t i = 0; i < parts->size(); ++i) {
        const std::string_view part = (*parts)[i];
        // X and Y (i of 0 and 1) are checked with true, Z with false, as the --park rule allows a
        // minus sign on X and Y only.
        if (!IsMachineNumber(part, i < 2)) {
          return std::nullopt;
        }
      }
      return std::string(value);
    }
    case ValueKind::Text:
      if (value.empty()) {
        return std::nullopt;
      }
      return std::string(value);
    case ValueKind::Format:
      // The format is parsed here only to refuse a bad one; the typed text is what is kept.
      if (ProblemOf(SerialFormat::ParseTyped(value))) {
        return std::nullopt;
      }
      return std::string(value);
    case ValueKind::Date:
      // The date is parsed only to be checked; the typed text is kept.
      if (!ParseCalendarDate(value)) {
        return std::nullopt;
      }
      return std::string(value);
    case ValueKind::Shaped:
      // A Shaped row without a valid function is refused whatever the value.
      if (option.valid == nullptr || !option.valid(value)) {
        return std::nullopt;
      }
      return std::string(value);
    case ValueKind::Path:
      // A server's address is no file: its own checks name what is wrong with it.
      if (!(option.standard_stream && value == "-") && !joblog::IsServerAddress(value) &&
          std::filesystem::path(value).filename().empty()) {
        return std::nullopt;
      }
      return std::string(value);
  }
  // Reached only by a kind outside those handled above, which is refused.
  return std::nullopt;
}

// Prints the synopsis, then one entry per row in table order, then the epilogue. Each entry is two
// spaces, the name and the value name, padded to column 21: "  --start N" is 11 characters and
// gets 10 spaces, while "  --serials-column NAME" is 23, so its description starts on the next
// line, indented 21.
void WriteUsage(std::ostream& out) {
  out << kSynopsis;
  for (const OptionSpec& option : Options()) {
    std::string usage = "  " + std::string(option.name);
    if (!option.value_name.empty()) {
      usage += ' ';
      usage += option.value_name;
    }
    // A name too long for its column gets the description on the next line.
    usage += usage.size() < kHelpColumn ? std::string(kHelpColumn - usage.size(), ' ')
                                        : "\n" + std::string(kHelpColumn, ' ');
    out << usage;
    // Every newline inside the help is followed by 21 spaces, so continuation lines line up under
    // the first; the entry's last line ends with the newline written after the loop.
    for (const char c : option.help) {
      out << c;
      if (c == '\n') {
        out << std::string(kHelpColumn, ' ');
      }
    }
    out << '\n';
  }
  out << kEpilogue;
}

}  // namespace serial_engraver
