// The serial format: the text engraved on each plate, as a short template of
// literal characters and fields. "{N}" alone engraves the plate number as it
// always was; "SN-{YY}{N}{C}" engraves "SN-26000123" and a check character.
//
// Fields: {N} the plate number (exactly one), {YY} {YYYY} {MM} {DD} the date at
// START, {WW} its ISO week, {DDD} its day of the year, {C} a check character over
// the letters and digits before it. Beside {WW}, {YY} and {YYYY} are the year the
// week belongs to (ISO 8601), so "{YY}{WW}" reads 2653 on 1 January 2027.
// Literal characters: A-Z, 0-9, '-', '/', '.' and the space.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "serial/CalendarDate.h"

namespace serial_engraver {

enum class SerialField {
  Literal,    // one character as it stands
  Number,     // {N}
  YearShort,  // {YY}: 26
  Year,       // {YYYY}: 2026
  Month,      // {MM}: 01 to 12
  Day,        // {DD}: 01 to 31
  Week,       // {WW}: 01 to 53, ISO 8601
  DayOfYear,  // {DDD}: 001 to 366
  Check,      // {C}: ISO/IEC 7064 MOD 11,10 or MOD 37,36
};

struct FormatPiece {
  SerialField field = SerialField::Literal;
  char literal = '\0';  // Literal only
};

enum class FormatProblem {
  UnknownField,         // "{X}": what names the field as typed
  UnclosedField,        // "{N" without "}": what is the text from "{"
  NoNumber,             // no {N}
  SecondNumber,         // {N} twice
  CheckOverNothing,     // {C} with no letter or digit before it
  CharacterNotAllowed,  // what is the character
  SpaceAtEdge,          // begins or ends with a space (typed formats only)
  SpacesInARow,         // two spaces side by side (typed formats only)
};

struct FormatError {
  FormatProblem problem = FormatProblem::NoNumber;
  std::string what;  // the field or character as typed (a whole UTF-8 character); empty for
                     // NoNumber, SecondNumber and CheckOverNothing
};

// The most characters a plate's text may have, and so the widest text centred.
inline constexpr int kMaxSerialLength = 24;

// The template every job has unless the operator gives another: the number alone.
inline constexpr std::string_view kDefaultSerialFormat = "{N}";

class SerialFormat;
using FormatResult = std::variant<SerialFormat, FormatError>;

class SerialFormat {
 public:
  // "{N}".
  SerialFormat();

  // The format a template describes, or why it is refused: the first fault from
  // the left.
  [[nodiscard]] static FormatResult Parse(std::string_view text);

  // A template as an operator types it: Parse's rules, and the spaces of a text
  // as a person reads it. A space at the start or end cannot be seen on a plate,
  // and two in a row read as one, so such a format would engrave texts that read
  // as another format's. (Parse alone reads the formats of jobs logged before.)
  [[nodiscard]] static FormatResult ParseTyped(std::string_view text);

  // The same format with its date fields replaced by the date's digits: what a
  // job engraves and what its record keeps.
  [[nodiscard]] SerialFormat Resolved(const CalendarDate& date) const;

  // The template that Parse reads back into this format.
  [[nodiscard]] std::string Template() const;

  [[nodiscard]] const std::vector<FormatPiece>& Pieces() const { return pieces_; }

  // True for "{N}" alone: the text is the number.
  [[nodiscard]] bool IsNumberAlone() const {
    return pieces_.size() == 1 && pieces_[0].field == SerialField::Number;
  }

  // True when no date field is left.
  [[nodiscard]] bool IsResolved() const;

  // How many characters it engraves besides the number's digits.
  [[nodiscard]] int FixedLength() const;

 private:
  explicit SerialFormat(std::vector<FormatPiece> pieces) : pieces_(std::move(pieces)) {}

  std::vector<FormatPiece> pieces_;
};

// The problem of a result, or nullptr when the template was read.
[[nodiscard]] inline const FormatError* ProblemOf(const FormatResult& result) {
  return std::get_if<FormatError>(&result);
}

}  // namespace serial_engraver
