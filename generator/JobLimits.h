// The limits of a job that the program file can hold, checked before anything is
// written: the plate count and index are 16-bit while a file is written, and every
// number in the file must have a plain form of at most 15 digits.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "generator/JobSettings.h"

namespace serial_engraver {

// The plate index steps one past the count, so the 16-bit index serves 32766 plates.
inline constexpr std::int32_t kMaxPlateCount = 32766;

// Plate numbers and derived dimensions must stay below 10^15 (at most 15 digits).
inline constexpr std::uint64_t kPlateNumberLimit = 1'000'000'000'000'000;
inline constexpr int kMaxPlateNumberDigits = 15;

enum class JobProblem {
  PlateCountTooLarge,      // more than 32766 plates
  PlateNumberTooLong,      // the last plate number has 16 or more digits
  TextHeightTooLarge,      // a derived dimension would reach 10^15 inches
  TextHeightTooSmall,      // below the unit's smallest height (TextHeight.h): never raised
                           // behind the operator's back, as a 1 mm text typed as .124 would be
  NumberWiderThanDigits,   // a plate number has more digits than the fixed number of digits
  ParkBelowSafeZ,          // the load position's Z is below the safe Z
  SerialTooLong,           // a plate's text would have more than kMaxSerialLength characters
  CharacterNotEngravable,  // a plate's text has a character without a glyph; SerialFormat::Parse
                           // takes only characters with one, so this guards the two tables
                           // against drifting apart: a program never calls a missing sub-program
};

// The fixed numbers of digits a job may have; 0 is off.
inline constexpr int kMinFixedDigits = 2;
inline constexpr int kMaxFixedDigits = 15;

// Why START refuses the job, or nothing when the job can be written. Each front end
// words the problem in its own table, with the numbers from the constants above. Expects the
// starting number and plate count to be non-empty digit texts (any length, any
// leading zeros), the text height to pass the height character rule and the
// serial format to be a template SerialFormat::Parse reads.
[[nodiscard]] std::optional<JobProblem> CheckJobLimits(const JobSettings& settings);

// The digits {N} takes on a job's widest plate: those of its last number (one
// while the number is not known yet), or the fixed number of digits when that is
// more, for padded numbers are centred as the wider text.
[[nodiscard]] int WidestDigits(std::optional<std::uint64_t> last_number, int fixed_digits);

// The characters of the widest plate's text: its number's digits and every other
// character of the format (the date fields have fixed widths, so the date does
// not matter). A format Parse refuses counts its digits alone.
[[nodiscard]] int WidestTextLength(std::string_view format, int widest_digits);

// The one rule for a plate's text, for START and for the Serial Format dialog:
// at most kMaxSerialLength characters.
[[nodiscard]] bool IsSerialTooLong(std::string_view format, int widest_digits);

// True when a load position's Z (a plain number) is below the safe Z (a list item):
// the tool would travel to and from it lower than it travels over the plate.
[[nodiscard]] bool IsBelowSafeZ(std::string_view park_z, std::string_view safe_z);

// The value of a digit text (digits 0 to 9 only) when it is below 10^15, leading
// zeros ignored; nothing when it has more significant digits than that. Never
// overflows, whatever the text's length.
[[nodiscard]] std::optional<std::uint64_t> DigitTextValue(std::string_view digits);

}  // namespace serial_engraver
