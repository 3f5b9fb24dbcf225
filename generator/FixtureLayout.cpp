/*
 * Turns the operator's fixture entries into the slots a job loads, or into the first
 * FixtureProblem that stops it. SlotsOf builds every slot from a grid, a CSV list or work offsets;
 * a single fixture gets one default slot. FillSlots then marks which slots get parts, CheckPlaces
 * bounds the count and coordinates and checks spacing, and SetTravel picks how the tool moves
 * between parts. A grid pitch or clearance that is not a plain decimal throws
 * std::invalid_argument instead of returning a problem.
 */
#include "generator/FixtureLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include "generator/JobLimits.h"
#include "serial/NumberText.h"

namespace serial_engraver {
namespace {

// HasWorkOffset tells the first six words from the dotted three by their length of three
// characters.
constexpr std::array<std::string_view, 9> kOffsetWords{"G54", "G55",   "G56",   "G57",  "G58",
                                                       "G59", "G59.1", "G59.2", "G59.3"};

// Only the fault is set; line, slot and other stay 0 and the texts stay empty until the caller
// fills them.
FixtureProblem Problem(FixtureFault fault) {
  FixtureProblem problem;
  problem.fault = fault;
  return problem;
}

// A leading "-" is taken off and the number read after it is negated, so the pitch "-10" steps
// each column the other way.
double SignedValue(std::string_view text) {
  return text.starts_with('-') ? -LeadingNumber(text.substr(1)) : LeadingNumber(text);
}

// Carriage returns are trimmed too, so a list saved with CRLF line ends still matches the heading
// "X,Y". A blank line gives an empty view.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The texts are only made for coordinates below the limit; a slot beyond it keeps empty texts and
// CheckPlaces refuses it as SlotTooFar.
Slot SlotAt(int number, double x, double y) {
  Slot slot;
  slot.number = number;
  slot.x = x;
  slot.y = y;
  if (std::abs(x) < kSlotCoordinateLimit && std::abs(y) < kSlotCoordinateLimit) {
    slot.x_text = NumberText(x);
    slot.y_text = NumberText(y);
  }
  return slot;
}

// The column and row of the grid's slot in place n (0 for slot 1).
std::array<int, 2> CellOf(const FixtureEntries& entries, int n) {
  const int columns = entries.columns;
  // Example for 3 columns and 2 rows at n = 4: Rows gives column 1, row 1; Columns gives column 2,
  // row 0; Snake runs row 1 backwards and gives column 3 - 1 - 1 = 1, row 1.
  switch (entries.order) {
    case SlotOrder::Columns:
      return {n / entries.rows, n % entries.rows};
    case SlotOrder::Snake: {
      const int row = n / columns;
      return {row % 2 == 0 ? n % columns : columns - 1 - n % columns, row};
    }
    case SlotOrder::Rows:
      break;
  }
  return {n % columns, n / columns};
}

// Slot 1 sits at the zero and numbers run from 1 in the chosen order. With pitch_x "-10", column 2
// lies at X -20. SlotsOf has already kept columns times rows within kMaxSlots, so the product
// cannot overflow here.
std::vector<Slot> GridSlots(const FixtureEntries& entries) {
  const double dx = SignedValue(entries.pitch_x);
  const double dy = SignedValue(entries.pitch_y);
  std::vector<Slot> slots;
  for (int n = 0; n < entries.columns * entries.rows; ++n) {
    const auto [column, row] = CellOf(entries, n);
    slots.push_back(SlotAt(n + 1, column * dx, row * dy));
  }
  return slots;
}

// One "X,Y" line of a slot list, or nothing when it is not one.
std::optional<Slot> SlotOfLine(std::string_view line, int number) {
  // A second comma ends up in the Y text, which then fails IsPlainDecimal, so "1,2,3" is
  // malformed.
  const std::size_t comma = line.find(',');
  if (comma == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view x = Trimmed(line.substr(0, comma));
  const std::string_view y = Trimmed(line.substr(comma + 1));
  if (!IsPlainDecimal(x, true) || !IsPlainDecimal(y, true)) {
    return std::nullopt;
  }
  return SlotAt(number, SignedValue(x), SignedValue(y));
}

// line_number counts every physical line, blanks and "#" lines included, so a reported line
// matches the file. A heading is accepted only before the first slot line; a later "X,Y" fails as
// a malformed slot. Slot numbers count only the slots, so comment lines take no number.
std::variant<std::vector<Slot>, FixtureProblem> ListSlots(std::string_view text) {
  std::vector<Slot> slots;
  int line_number = 0;
  bool heading_allowed = true;
  while (!text.empty() || line_number == 0) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++line_number;
    if (line.empty() || line.starts_with('#')) {
      continue;
    }
    const bool heading = line == "X,Y" || line == "x,y";
    if (heading && heading_allowed) {
      heading_allowed = false;
      continue;
    }
    heading_allowed = false;
    const std::optional<Slot> slot = SlotOfLine(line, static_cast<int>(slots.size()) + 1);
    if (!slot) {
      FixtureProblem problem = Problem(FixtureFault::SlotLineMalformed);
      problem.line = line_number;
      problem.what = std::string(line);
      return problem;
    }
    slots.push_back(*slot);
  }
  if (slots.empty()) {
    return Problem(FixtureFault::SlotListEmpty);
  }
  return slots;
}

// One prepared problem serves every failure. A known word missing from the profile gives
// OffsetNotOnProfile, any other word OffsetUnknown, and a repeated word OffsetTwice with the first
// slot's number in slot and the repeat's in other. Offset slots get a number and a word but no
// coordinates.
std::variant<std::vector<Slot>, FixtureProblem> OffsetSlots(const FixtureEntries& entries,
                                                           ControllerProfile profile) {
  std::vector<Slot> slots;
  for (const std::string& word : entries.offsets) {
    const int number = static_cast<int>(slots.size()) + 1;
    FixtureProblem problem = Problem(IsWorkOffset(word) ? FixtureFault::OffsetNotOnProfile
                                              : FixtureFault::OffsetUnknown);
    problem.slot = number;
    problem.what = word;
    if (!HasWorkOffset(profile, word)) {
      return problem;
    }
    for (const Slot& earlier : slots) {
      if (earlier.offset == word) {
        problem.fault = FixtureFault::OffsetTwice;
        problem.slot = earlier.number;
        problem.other = number;
        return problem;
      }
    }
    slots.push_back(Slot{});
    slots.back().number = number;
    slots.back().offset = word;
  }
  if (slots.empty()) {
    return Problem(FixtureFault::SlotListEmpty);
  }
  return slots;
}

std::variant<std::vector<Slot>, FixtureProblem> SlotsOf(const FixtureEntries& entries,
                                                       const PreparedJob& job) {
  switch (entries.kind) {
    case FixtureKind::Grid:
      if (entries.columns < 1 || entries.rows < 1 ||
          !IsPlainDecimal(entries.pitch_x, true) || !IsPlainDecimal(entries.pitch_y, true)) {
        throw std::invalid_argument("a grid needs columns, rows and two plain decimal pitches");
      }
      if (static_cast<long long>(entries.columns) * entries.rows > kMaxSlots) {
        FixtureProblem problem = Problem(FixtureFault::TooManySlots);
        problem.other = static_cast<int>(
            std::min<long long>(static_cast<long long>(entries.columns) * entries.rows,
                                std::numeric_limits<int>::max()));
        return problem;
      }
      return GridSlots(entries);
    case FixtureKind::List:
      return ListSlots(entries.slot_list);
    case FixtureKind::Offsets:
      return OffsetSlots(entries, job.controller);
    case FixtureKind::Single:
      break;
  }
  return std::vector<Slot>{Slot{}};
}

// The first problem with the slots that get parts: too many, too far, too close.
std::optional<FixtureProblem> CheckPlaces(const Fixture& fixture, const PreparedJob& job) {
  // Count and distance are checked on every slot, skipped ones included; spacing is checked only
  // between slots that get parts. The distance test is negated so that a NaN coordinate also
  // counts as too far.
  if (static_cast<int>(fixture.places.size()) > kMaxSlots) {
    FixtureProblem problem = Problem(FixtureFault::TooManySlots);
    problem.other = static_cast<int>(fixture.places.size());
    return problem;
  }
  for (const Slot& slot : fixture.places) {
    if (!(std::abs(slot.x) < kSlotCoordinateLimit && std::abs(slot.y) < kSlotCoordinateLimit)) {
      FixtureProblem problem = Problem(FixtureFault::SlotTooFar);
      problem.slot = slot.number;
      return problem;
    }
  }
  if (fixture.UsesOffsets()) {
    return std::nullopt;  // where each offset lies only the machine knows
  }
  return CheckSpacing(fixture, RoomOfText(job));
}

// The slots left to load once the skips are taken out.
std::optional<FixtureProblem> FillSlots(const FixtureEntries& entries, Fixture& fixture) {
  // filled holds indexes into places, not slot numbers. With 4 slots and skips {2, 2, 4}, filled
  // becomes {0, 2}; a repeated skip is harmless. A skip of 0 or of 5 is refused and reports the
  // count 4.
  const int count = static_cast<int>(fixture.places.size());
  std::vector<bool> skipped(fixture.places.size(), false);
  for (const int skip : entries.skips) {
    if (skip < 1 || skip > count) {
      FixtureProblem problem = Problem(FixtureFault::SkipOutsideLayout);
      problem.slot = skip;
      problem.other = count;
      return problem;
    }
    skipped[static_cast<std::size_t>(skip - 1)] = true;
  }
  fixture.filled.clear();
  for (int i = 0; i < count; ++i) {
    if (!skipped[static_cast<std::size_t>(i)]) {
      fixture.filled.push_back(i);
    }
  }
  if (fixture.filled.empty()) {
    return Problem(FixtureFault::EverySlotSkipped);
  }
  return std::nullopt;
}

// Between two parts of a load: a clearance given, else the load position's height,
// else the top of Z travel (the safe Z for a machine without homing). Between two
// work offsets, whose Z zeros may differ, always the top unless the operator keeps
// the tool at a height (Retract::SafeZ).
std::optional<FixtureProblem> SetTravel(const FixtureEntries& entries, const PreparedJob& job,
                                        Fixture& fixture) {
  // The clearance is checked against the safe Z before the travel is chosen. travel_z is set even
  // when travel is MachineTop.
  const std::string& clearance = entries.clearance_z;
  if (!clearance.empty()) {
    if (!IsPlainDecimal(clearance, false)) {
      throw std::invalid_argument("the clearance must be a plain decimal text");
    }
    if (IsBelowSafeZ(clearance, job.safe_z)) {
      FixtureProblem problem = Problem(FixtureFault::ClearanceBelowSafeZ);
      problem.what = clearance;
      return problem;
    }
  }
  const bool top = job.machine.retract == Retract::MachineTop;
  fixture.travel = Travel::Height;
  // With offsets, MachineTop retract alone chooses the top. Otherwise the top is chosen only when
  // there is no clearance and no park. For example, MachineTop with clearance "0.5" travels at
  // height 0.5.
  if (fixture.UsesOffsets() ? top : top && clearance.empty() && !job.machine.HasPark()) {
    fixture.travel = Travel::MachineTop;
  }
  fixture.travel_z = clearance.empty() ? job.machine.clearance_z : clearance;
  return std::nullopt;
}

}  // namespace

// Examples: "1." and ".5" pass; ".", "-", "" and "1.2.3" fail; "-3" passes only when sign is true.
bool IsPlainDecimal(std::string_view text, bool sign) {
  if (sign && text.starts_with('-')) {
    text.remove_prefix(1);
  }
  const bool digits_and_point =
      std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
  return digits_and_point && std::count(text.begin(), text.end(), '.') <= 1 &&
         text.find_first_of("0123456789") != std::string_view::npos;
}

bool IsWorkOffset(std::string_view word) {
  return std::find(kOffsetWords.begin(), kOffsetWords.end(), word) != kOffsetWords.end();
}

bool HasWorkOffset(ControllerProfile profile, std::string_view word) {
  // G59.1 to G59.3 are LinuxCNC's; GRBL and the standard controls stop at G59.
  return IsWorkOffset(word) && (word.size() == 3 || profile == ControllerProfile::LinuxCnc);
}

TextRoom RoomOfText(const PreparedJob& job) {
  std::size_t widest =
      job.plate_count == 0 ? 1
                           : std::max(job.serials.LengthOf(job.first_number),
                                      job.serials.LengthOf(job.PlateNumber(job.plate_count)));
  if (job.listed) {
    widest = 1;
    for (const std::string& text : *job.listed) {
      widest = std::max(widest, text.size());
    }
  }
  const double q = job.quarter.value;
  // A cell is 2 Q along and 4 Q up, the cells 4 Q apart; the margin is 2 Q.
  const double along = (static_cast<double>(widest) - 1.0) * 4.0 * q + 2.0 * q + 2.0 * q;
  const double up = 4.0 * q + 2.0 * q;
  const bool along_x = job.orientation.along.axis == MachineAxis::X;
  return along_x ? TextRoom{along, up} : TextRoom{up, along};
}

// Parts clash only when closer than the room on both axes. With room 0.372 by 0.186, slots at (0,
// 0) and (0.3, 0.2) pass, because 0.2 is not below 0.186. Pairs are tried in filled order, and the
// lower slot number is always reported first.
std::optional<FixtureProblem> CheckSpacing(const Fixture& fixture, const TextRoom& room) {
  for (std::size_t i = 0; i < fixture.filled.size(); ++i) {
    const Slot& a = fixture.places[static_cast<std::size_t>(fixture.filled[i])];
    for (std::size_t j = i + 1; j < fixture.filled.size(); ++j) {
      const Slot& b = fixture.places[static_cast<std::size_t>(fixture.filled[j])];
      // A hair below the room passes: pitches typed to the room's last digit.
      if (std::abs(a.x - b.x) < room.x - 1e-9 && std::abs(a.y - b.y) < room.y - 1e-9) {
        FixtureProblem problem = Problem(FixtureFault::SlotsOverlap);
        problem.slot = std::min(a.number, b.number);
        problem.other = std::max(a.number, b.number);
        problem.room_x = FixedText(room.x, 4, TrailingZeros::Dropped);
        problem.room_y = FixedText(room.y, 4, TrailingZeros::Dropped);
        return problem;
      }
    }
  }
  return std::nullopt;
}

FixtureResult LayOutFixture(const FixtureEntries& entries, const PreparedJob& job) {
  auto slots = SlotsOf(entries, job);
  if (auto* problem = std::get_if<FixtureProblem>(&slots)) {
    return *problem;
  }
  Fixture fixture;
  fixture.kind = entries.kind;
  fixture.order = entries.order;
  fixture.columns = entries.kind == FixtureKind::Grid ? entries.columns : 1;
  fixture.rows = entries.kind == FixtureKind::Grid ? entries.rows : 1;
  fixture.places = std::move(std::get<std::vector<Slot>>(slots));
  // A braced list evaluates its elements left to right, so FillSlots sets filled before
  // CheckPlaces reads it. All three checks run before any result is looked at, so a bad clearance
  // throws even when an earlier check found a problem.
  for (const auto& check : {FillSlots(entries, fixture), CheckPlaces(fixture, job),
                            SetTravel(entries, job, fixture)}) {
    if (check) {
      return *check;
    }
  }
  return fixture;
}

}  // namespace serial_engraver
