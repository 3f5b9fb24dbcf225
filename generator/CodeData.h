// What a plate's Data Matrix carries, as a template: literal characters, the
// serial format's fields ({N} {YY} {YYYY} {MM} {DD} {WW} {DDD} {C}) and {TEXT},
// the plate's engraved text. "{TEXT}" alone, the default, carries the text as
// engraved; "PN 1234/{YYYY}-{N}" carries more than the plate shows.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "serial/CalendarDate.h"

namespace serial_engraver {

// The template a code carries unless the operator gives another.
inline constexpr std::string_view kDefaultCodeData = "{TEXT}";

// The longest template accepted, in characters.
inline constexpr std::size_t kMaxCodeDataLength = 200;

enum class CodeDataProblem {
  Empty,                // no character at all
  TooLong,              // more than kMaxCodeDataLength characters
  UnknownField,         // "{X}": `what` is the field as typed
  UnclosedField,        // "{N" without "}": `what` is the text from "{"
  CharacterNotAllowed,  // not printable ASCII: `what` is the byte as typed
};

struct CodeDataError {
  CodeDataProblem problem = CodeDataProblem::Empty;
  std::string what;
};

class CodeData;
using CodeDataResult = std::variant<CodeData, CodeDataError>;

class CodeData {
 public:
  // "{TEXT}": the plate's text as engraved.
  CodeData() : pieces_{Piece{Kind::Text, {}}} {}

  // The template read with the date of START for its date fields, or why it is refused.
  [[nodiscard]] static CodeDataResult Parse(std::string_view text, const CalendarDate& date);

  // The data of a plate engraved with `text`, whose {N} is written `number` (with
  // its leading zeros where the job pads numbers). {C} is the check character over
  // the letters and digits of the data before it.
  [[nodiscard]] std::string Of(std::string_view text, std::string_view number) const;

  // True when the template uses {N}: the plate's number must be known.
  [[nodiscard]] bool UsesNumber() const;

 private:
  enum class Kind { Literal, Text, Number, Check };
  struct Piece {
    Kind kind = Kind::Literal;
    std::string literal;
  };
  explicit CodeData(std::vector<Piece> pieces) : pieces_(std::move(pieces)) {}

  std::vector<Piece> pieces_;
};

[[nodiscard]] inline const CodeDataError* ProblemOf(const CodeDataResult& result) {
  return std::get_if<CodeDataError>(&result);
}

}  // namespace serial_engraver
