#include "generator/PrepareJob.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "generator/FixtureLayout.h"
#include "generator/JobLayout.h"
#include "serial/NumberText.h"
#include "serial/PlateNumberText.h"
#include "generator/TextHeight.h"

namespace serial_engraver {
namespace {

bool IsDigitText(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

Dimension DimensionOf(double value) { return {value, NumberText(value)}; }

// The characters other than digits that the job's plates engrave, each once, in
// rising order. Only a check character after the number can differ from plate to
// plate; then every plate's text is looked at (a few milliseconds for the largest job).
std::string CharactersOf(const PreparedJob& job) {
  std::array<bool, 128> used{};
  const auto note = [&used](std::string_view text) {
    for (const char c : text) {
      if (c < '0' || c > '9') {
        used[static_cast<unsigned char>(c) & 0x7f] = true;
      }
    }
  };
  const std::vector<FormatPiece>& pieces = job.serials.Format().Pieces();
  bool after_number = false;
  bool varies = false;
  for (const FormatPiece& piece : pieces) {
    after_number = after_number || piece.field == SerialField::Number;
    varies = varies || (after_number && piece.field == SerialField::Check);
  }
  if (job.listed) {
    for (const std::string& text : *job.listed) {
      note(text);
    }
    varies = false;
  } else if (job.plate_count > 0) {
    note(job.serials.Text(job.first_number));
  }
  if (varies) {
    std::string text;
    PlateNumberText number(job.first_number, job.digits);
    for (int plate = 1; plate <= job.plate_count; ++plate, number.Next()) {
      text.clear();
      job.serials.Append(text, number.Text());
      note(text);
    }
  }
  std::string characters;
  for (std::size_t c = 0; c < used.size(); ++c) {
    if (used[c]) {
      characters += static_cast<char>(c);
    }
  }
  return characters;
}

// The front end's checks, made again: throws std::invalid_argument for entries no
// front end lets through. The serial format as read.
SerialFormat CheckedFormat(const JobSettings& entries) {
  if (!IsDigitText(entries.starting_number) || !IsDigitText(entries.plate_count)) {
    throw std::invalid_argument("the starting number and the plate count must be digit texts");
  }
  if (entries.digits != 0 &&
      (entries.digits < kMinFixedDigits || entries.digits > kMaxFixedDigits)) {
    throw std::invalid_argument("the fixed number of digits must be 0 (off) or " +
                                std::to_string(kMinFixedDigits) + " to " +
                                std::to_string(kMaxFixedDigits));
  }
  const bool park_set = !entries.park_z.empty();
  if (park_set == entries.park_x.empty() || park_set == entries.park_y.empty()) {
    throw std::invalid_argument("the load position needs X, Y and Z, or none of them");
  }
  const FormatResult format = SerialFormat::Parse(entries.serial_format);
  if (ProblemOf(format)) {
    throw std::invalid_argument("the serial format must be a template of literal characters and fields");
  }
  if (entries.classic && !CanWriteClassic(entries)) {
    throw std::invalid_argument("the classic file is for the standard profile's own options alone");
  }
  return std::get<SerialFormat>(format);
}

// A listed job as the counted job of plates 1 to its list's length, for the
// rules every job meets; its texts are the list's. The front end's checks, made
// again: a list goes with no counting entries (std::invalid_argument otherwise).
JobSettings ListedAsCounted(const JobSettings& entries) {
  if (entries.digits != 0 || entries.serial_format != kDefaultSerialFormat) {
    throw std::invalid_argument("a list of serials goes with no fixed digits and no format");
  }
  JobSettings counted = entries;
  counted.starting_number = "1";
  counted.plate_count = std::to_string(entries.serial_list.size());
  return counted;
}

// The machine options as the file prints them. The standard profile writes no
// spindle words.
MachineOptions MachineOptionsOf(const JobSettings& entries) {
  MachineOptions machine;
  machine.units = entries.units;
  machine.retract = entries.retract;
  machine.classic = entries.classic;
  machine.clearance_z = entries.safe_z;
  if (!entries.park_z.empty()) {
    machine.clearance_z = entries.park_z;
    machine.park_x = entries.park_x;
    machine.park_y = entries.park_y;
  }
  if (entries.controller != ControllerProfile::Standard) {
    machine.spindle_rpm = entries.spindle_rpm;
    machine.dwell_seconds = entries.dwell_seconds;
  }
  return machine;
}

// The heights, the plunge and the leads from the text's centre, once.
void DeriveDimensions(const JobSettings& entries, PreparedJob& job) {
  const double quarter = QuarterHeightOf(job.text_height);
  job.quarter = DimensionOf(quarter);
  job.half = DimensionOf(2.0 * quarter);
  job.full = DimensionOf(4.0 * quarter);
  job.used_height = NumberText(RoundHalfEven(4.0 * quarter, ShownDecimals(entries.units)));
  job.plunge = DimensionOf(LeadingNumber(entries.depth) + LeadingNumber(entries.safe_z));
  for (std::int16_t length = 1; length < static_cast<std::int16_t>(job.lead.size()); ++length) {
    // The quarter heights, (length - 1) * 2, are counted in whole numbers first.
    const auto quarters = static_cast<std::int16_t>((length - 1) * 2);
    job.lead[static_cast<std::size_t>(length)] = DimensionOf(quarter * quarters);
  }
}

}  // namespace

bool CanWriteClassic(const JobSettings& entries) {
  return entries.controller == ControllerProfile::Standard && entries.units == Units::Inch &&
         entries.retract == kDefaultRetract && entries.park_z.empty() &&
         entries.spindle_rpm.empty() && entries.digits == 0 &&
         entries.serial_format == kDefaultSerialFormat && entries.serial_list.empty() &&
         entries.fixture.kind == FixtureKind::Single && !entries.code.enabled;
}

PrepareResult PrepareJob(const JobSettings& entries) {
  if (entries.job_date.empty()) {
    return PrepareJob(entries, TodayLocal());
  }
  const std::optional<CalendarDate> date = ParseCalendarDate(entries.job_date);
  if (!date) {
    throw std::invalid_argument("the job's date must be a calendar date, YYYY-MM-DD");
  }
  return PrepareJob(entries, *date);
}

PrepareResult PrepareJob(const JobSettings& given, const CalendarDate& date) {
  const bool listed = !given.serial_list.empty();
  const JobSettings counted = listed ? ListedAsCounted(given) : JobSettings{};
  const JobSettings& entries = listed ? counted : given;
  const SerialFormat format = CheckedFormat(entries);
  if (const std::optional<JobProblem> problem = CheckJobLimits(entries)) {
    return *problem;
  }

  PreparedJob job;
  job.safe_z = entries.safe_z;
  job.feed_rate = entries.feed_rate;
  job.text_height = entries.text_height;
  job.orientation = OrientationRow(entries.orientation);
  job.zdirection = entries.zdirection;
  job.arcs = entries.arcs;
  job.controller = entries.controller;
  job.digits = entries.digits;
  job.machine = MachineOptionsOf(entries);
  DeriveDimensions(entries, job);

  // Both fit: CheckJobLimits bounds the count by 32766 and the numbers below 10^15.
  job.plate_count = static_cast<int>(*DigitTextValue(entries.plate_count));
  job.first_number = job.plate_count > 0 ? *DigitTextValue(entries.starting_number) : 0;
  job.serials = SerialTexts(format.Resolved(date), job.digits);
  if (listed) {
    job.listed = std::make_shared<const std::vector<std::string>>(given.serial_list);
  }
  job.date = date;
  job.characters = CharactersOf(job);
  for (const char c : job.characters) {
    if (!CanLayOut(c)) {
      return JobProblem::CharacterNotEngravable;
    }
  }
  FixtureResult fixture = LayOutFixture(entries.fixture, job);
  if (auto* problem = std::get_if<FixtureProblem>(&fixture)) {
    return std::move(*problem);
  }
  job.fixture = std::move(std::get<Fixture>(fixture));
  return job;
}

}  // namespace serial_engraver
