/*
 * Turns a prepared job's setup into the text fields of a JobRecord, and reads those fields back
 * without the fixture's files. RecordSetup writes the fixture line, the filled slot numbers, the
 * date, the Data Matrix fields and the marking rule name. SlotNumbers parses the stored slot list
 * again, and PlaceOfPlate uses it to turn a plate's number into a load and a slot. PlateOf goes
 * from an engraved text to its plate, comparing texts with spaces removed.
 */
#include "joblog/SetupRecord.h"

#include <charconv>
#include <string_view>

#include "serial/SerialTexts.h"

namespace serial_engraver::joblog {
namespace {

// Indexed by static_cast<int>(SlotOrder), so the names must stay in the enum's order.
constexpr std::string_view kOrderNames[] = {"rows", "columns", "snake"};  // SlotOrder's order

// The separator goes only between words, so an empty vector gives an empty string and one word
// gives that word alone.
std::string Joined(const std::vector<std::string>& words, std::string_view between) {
  std::string joined;
  for (const std::string& word : words) {
    joined += (joined.empty() ? "" : std::string(between)) + word;
  }
  return joined;
}

std::string NumberList(const std::vector<int>& numbers) {
  std::vector<std::string> words;
  for (const int number : numbers) {
    words.push_back(std::to_string(number));
  }
  return Joined(words, ",");
}

// The layout alone, without skips or clearance.
std::string LayoutWords(const FixtureEntries& entries, const Fixture& fixture) {
  // Single and any kind not listed give an empty string, which DescribeFixture takes to mean
  // single parts.
  switch (entries.kind) {
    case FixtureKind::Grid:
      return "grid " + std::to_string(entries.columns) + "x" + std::to_string(entries.rows) +
             " pitch " + entries.pitch_x + "," + entries.pitch_y + " " +
             std::string(kOrderNames[static_cast<int>(entries.order)]);
    // The centres are the places' own entered texts, not recomputed numbers: three places give
    // "slots 3 at 0,0 1.5,0 3,0".
    case FixtureKind::List: {
      std::vector<std::string> centres;
      for (const Slot& slot : fixture.places) {
        centres.push_back(slot.x_text + "," + slot.y_text);
      }
      return "slots " + std::to_string(fixture.places.size()) + " at " + Joined(centres, " ");
    }
    case FixtureKind::Offsets:
      return "offsets " + Joined(entries.offsets, ",");
    case FixtureKind::Single:
      break;
  }
  return {};
}

// An empty module means the default module for the job's units: the millimetre default for
// Millimetre, the other default for any other units.
std::string ModuleOf(const JobSettings& entries) {
  if (!entries.code.module.empty()) {
    return entries.code.module;
  }
  return std::string(entries.units == Units::Millimetre ? kDefaultCodeModuleMm
                                                         : kDefaultCodeModule);
}

// V90 and any value not listed are written as "v90". Flat carries its diameter text, for example
// "flat:0.125".
std::string ToolOf(const CodeSettings& code) {
  switch (code.tool) {
    case CodeTool::V60:
      return "v60";
    case CodeTool::Flat:
      return "flat:" + code.flat_diameter;
    case CodeTool::V90:
      break;
  }
  return "v90";
}

}  // namespace

std::string DescribeFixture(const FixtureEntries& entries, const Fixture& fixture) {
  std::string described = LayoutWords(entries, fixture);
  // An empty layout means single parts, so skips and clearance are not added.
  if (described.empty()) {
    return described;
  }
  if (!entries.skips.empty()) {
    described += " skip " + NumberList(entries.skips);
  }
  if (!entries.clearance_z.empty()) {
    described += " clearance " + entries.clearance_z;
  }
  return described;
}

std::string FilledSlots(const Fixture& fixture) {
  if (!fixture.IsFixture()) {
    return {};
  }
  std::vector<int> numbers;
  // filled holds indexes into places, but the record keeps slot numbers: filled {0,1,3} over
  // places numbered 1 to 6 gives "1,2,4".
  for (const int index : fixture.filled) {
    numbers.push_back(fixture.places[static_cast<std::size_t>(index)].number);
  }
  return NumberList(numbers);
}

void RecordSetup(const JobSettings& entries, const PreparedJob& job, JobRecord& record) {
  record.fixture = DescribeFixture(entries.fixture, job.fixture);
  record.filled_slots = FilledSlots(job.fixture);
  record.job_date = CalendarDateText(job.date);
  // As asked for: a job whose code cannot be milled is refused before it is recorded.
  if (entries.code.enabled) {
    const CodeSettings& code = entries.code;
    // With an identifier the data is "UII", the cage and the part. Otherwise it is the entered
    // data, or the default when nothing was entered.
    if (code.HasIdentifier()) {
      record.code_data = "UII " + code.cage + " " + code.part;
    } else {
      record.code_data = code.data.empty() ? std::string(kDefaultCodeData) : code.data;
    }
    record.code_module = ModuleOf(entries);
    record.code_tool = ToolOf(code);
  }
  if (entries.rules != MarkingRules::None) {
    // The names table is indexed by the rule's value less one. None gets no name and leaves
    // record.rules untouched.
    record.rules = std::string(kMarkingRuleNames[static_cast<std::size_t>(entries.rules) - 1]);
  }
}

// Each word must be a whole decimal number of at least 1. A bad word, an empty word ("1,,2") or a
// trailing comma makes the whole result empty, the same as an empty list, so a caller treats it as
// single parts.
std::vector<int> SlotNumbers(const std::string& filled) {
  std::vector<int> numbers;
  std::string_view rest = filled;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view word = rest.substr(0, comma);
    int number = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    if (error != std::errc() || end != word.data() + word.size() || number < 1) {
      return {};
    }
    numbers.push_back(number);
    // After the last word there is no comma, so rest becomes empty and the loop ends.
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    if (comma != std::string_view::npos && rest.empty()) {
      return {};  // a trailing comma: not a list this program wrote
    }
  }
  return numbers;
}

std::optional<PlatePlace> PlaceOfPlate(const JobRecord& record, std::int64_t plate) {
  if (plate < 1 || plate > record.plate_count) {
    return std::nullopt;
  }
  const std::vector<int> numbers = SlotNumbers(record.filled_slots);
  // With no readable slots each plate is its own load, in slot 1.
  if (numbers.empty()) {
    return PlatePlace{plate, 1};
  }
  // For filled "1,2,4" and plate 5: per_load is 3, the load is 4/3+1 = 2, and the slot is
  // numbers[4%3] = 2.
  const auto per_load = static_cast<std::int64_t>(numbers.size());
  return PlatePlace{(plate - 1) / per_load + 1,
                    numbers[static_cast<std::size_t>((plate - 1) % per_load)]};
}

std::optional<std::int64_t> PlateOf(const JobRecord& record, std::string_view text) {
  // A listed job is searched text by text, and the plate is the index plus one.
  if (record.IsListed()) {
    // The list's texts differ as compared: at most one is the text.
    const std::string compared = ComparedText(text);
    for (std::size_t i = 0; i < record.texts.size(); ++i) {
      if (ComparedText(record.texts[i]) == compared) {
        return static_cast<std::int64_t>(i) + 1;
      }
    }
    return std::nullopt;
  }
  // For a numbered job the compared text is read back to a serial number. With a first value of
  // 100 and a text matching 103, the plate is 4, kept only while it is no more than plate_count.
  const std::optional<SerialTexts> texts = record.Texts();
  const std::optional<Serial> first = record.FirstValue();
  if (!texts || !first) {
    return std::nullopt;
  }
  const std::optional<std::uint64_t> number = texts->MatchCompared(ComparedText(text));
  if (!number || static_cast<Serial>(*number) < *first) {
    return std::nullopt;
  }
  const std::int64_t plate = static_cast<Serial>(*number) - *first + 1;
  return plate <= record.plate_count ? std::optional<std::int64_t>(plate) : std::nullopt;
}

}  // namespace serial_engraver::joblog
