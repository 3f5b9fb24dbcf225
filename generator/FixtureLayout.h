// Lays a fixture's slots out for a prepared job, or says why it cannot be cut:
// every check is made before anything is written, and each front end words the
// problem in its own table.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "generator/Fixture.h"
#include "generator/JobSettings.h"
#include "generator/PreparedJob.h"

namespace serial_engraver {

// The most slots a fixture may have: fixtures hold a few dozen blanks.
inline constexpr int kMaxSlots = 1000;

// A slot's centre lies closer than this to the work zero on each axis (in the job's
// unit), so that every coordinate has a plain form.
inline constexpr double kSlotCoordinateLimit = 1e6;

enum class FixtureFault {
  SlotsOverlap,         // slot and other are closer than a text's extent plus its margin
  SlotListEmpty,        // the list holds no slot
  SlotLineMalformed,    // line `line` (its text in what) is not X,Y
  SlotTooFar,           // slot's centre lies kSlotCoordinateLimit or more from the zero
  TooManySlots,         // the layout has `other` slots, more than kMaxSlots
  SkipOutsideLayout,    // skip `slot` names no slot: the layout has `other`
  EverySlotSkipped,     // no slot is left to load
  OffsetUnknown,        // what is not a work offset's word
  OffsetNotOnProfile,   // what (G59.1 to G59.3) is not a work offset of the job's profile
  OffsetTwice,          // what is named for slot and again for other
  ClearanceBelowSafeZ,  // the clearance (what) is below the safe Z
};

struct FixtureProblem {
  FixtureFault fault = FixtureFault::SlotListEmpty;
  int line = 0;   // SlotLineMalformed: 1 for the list's first line
  int slot = 0;   // a slot's number (or a skip as given)
  int other = 0;  // a second slot's number, or a count
  std::string what;  // the line, offset or clearance as given
  // SlotsOverlap: the room each text needs along X and along Y (its extent and
  // margin), as locale-free texts in the job's unit.
  std::string room_x;
  std::string room_y;
  // SlotsOverlap: the room is a part's, its Data Matrix beside its text.
  bool with_code = false;

  bool operator==(const FixtureProblem&) const = default;
};

using FixtureResult = std::variant<Fixture, FixtureProblem>;

// The fixture of the entries for the prepared job (its dimensions, texts,
// orientation, profile and machine options set). Expects a grid's pitches and the
// clearance to be plain decimal texts (the front ends' check): throws
// std::invalid_argument otherwise.
[[nodiscard]] FixtureResult LayOutFixture(const FixtureEntries& entries, const PreparedJob& job);

// Whether word names a work offset ("G54" to "G59", "G59.1" to "G59.3"), and
// whether the profile has it: G59.1 to G59.3 on LinuxCNC only.
[[nodiscard]] bool IsWorkOffset(std::string_view word);
[[nodiscard]] bool HasWorkOffset(ControllerProfile profile, std::string_view word);

// The room a text of the job needs around its centre: its extent and a margin of
// half its height, along X and along Y (in the job's unit).
struct TextRoom {
  double x = 0.0;
  double y = 0.0;
};
[[nodiscard]] TextRoom RoomOfText(const PreparedJob& job);

// The first two slots that get parts and lie closer than room along both X and Y
// (their parts would overlap); nothing when every part has its room.
[[nodiscard]] std::optional<FixtureProblem> CheckSpacing(const Fixture& fixture,
                                                         const TextRoom& room);

// Whether text is a plain decimal number: digits with at most one ".", at least one
// digit, and a leading "-" where `sign` allows it.
[[nodiscard]] bool IsPlainDecimal(std::string_view text, bool sign);

}  // namespace serial_engraver
