// The fixture of slots the next jobs fill, kept between runs of the window in the
// user's configuration folder (serial-engraver/settings.ini), one for each unit:
// a pitch or a list of positions typed in inches is never read as millimetres.
// One part at X0 Y0 (no fixture) by default.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "generator/FixtureEntries.h"
#include "generator/JobDefaults.h"

namespace serial_engraver {

struct FixtureChoice {
  FixtureEntries fixture;
  // The CSV file a list of positions was read from, for the window's words: the
  // job takes the positions as they were read (fixture.slot_list), not the file.
  QString slot_file;
};

// The saved fixture for the unit; one part at X0 Y0 when none was saved or any of
// its entries is one the window's checks would refuse.
[[nodiscard]] FixtureChoice LoadFixture(Units units);

void SaveFixture(Units units, const FixtureChoice& choice);

// "3,7" as slot numbers, each from 1; nothing (an empty list) for "", and false
// for any other text.
[[nodiscard]] bool ReadSlotNumbers(const QString& text, std::vector<int>& numbers);
// The numbers as the entry shows them: "3, 7".
[[nodiscard]] QString SlotNumbersText(const std::vector<int>& numbers);

// The names of the slot orders, as kept: "rows", "columns", "snake".
[[nodiscard]] QString SlotOrderKey(SlotOrder order);

}  // namespace serial_engraver
