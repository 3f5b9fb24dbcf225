/*
 * Reads a Data Matrix template into a list of pieces and later fills it in for each plate. Parse
 * walks the template once. Literal characters and the digits of date fields are merged into
 * literal pieces, and the date fields are resolved from the date given at that moment. {TEXT}, {N}
 * and {C} stay as placeholders. Of joins the pieces in order, putting in the plate's text and
 * number, and computes each check character over all the data built before it.
 */
#include "generator/CodeData.h"

#include <algorithm>
#include <optional>

#include "serial/CheckCharacter.h"

namespace serial_engraver {
namespace {

// value with leading zeros to width digits (the last width digits of a longer one).
std::string Digits(int value, std::size_t width) {
  // Pads on the left and then keeps the last width digits: month 3 at width 2 gives "03", and year
  // 2024 at width 2 gives "24".
  std::string digits = std::to_string(value);
  if (digits.size() < width) {
    digits.insert(0, width - digits.size(), '0');
  }
  return digits.substr(digits.size() - width);
}

// The date field's digits, or nothing when name is no date field.
std::optional<std::string> DateField(std::string_view name, const CalendarDate& date) {
  if (name == "YY") {
    return Digits(date.year, 2);
  }
  if (name == "YYYY") {
    return Digits(date.year, 4);
  }
  if (name == "MM") {
    return Digits(date.month, 2);
  }
  if (name == "DD") {
    return Digits(date.day, 2);
  }
  if (name == "WW") {
    return Digits(IsoWeek(date), 2);
  }
  if (name == "DDD") {
    return Digits(DayOfYear(date), 3);
  }
  return std::nullopt;
}

// Printable ASCII: what every reader shows as typed, the space included.
bool IsPrintable(char c) { return c >= ' ' && c <= '~'; }

}  // namespace

CodeDataResult CodeData::Parse(std::string_view text, const CalendarDate& date) {
  if (text.empty()) {
    return CodeDataError{CodeDataProblem::Empty, {}};
  }
  if (text.size() > kMaxCodeDataLength) {
    return CodeDataError{CodeDataProblem::TooLong, {}};
  }
  std::vector<Piece> pieces;
  // Merges each run of literal characters and date digits into one piece, so "PN 1234/{YYYY}-"
  // becomes a single literal.
  const auto literal = [&pieces](std::string_view characters) {
    if (pieces.empty() || pieces.back().kind != Kind::Literal) {
      pieces.push_back({Kind::Literal, {}});
    }
    pieces.back().literal += characters;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Rejects the first byte outside printable ASCII and reports it as typed; bytes between braces
    // are not checked here.
    if (!IsPrintable(text[i])) {
      return CodeDataError{CodeDataProblem::CharacterNotAllowed, std::string(1, text[i])};
    }
    if (text[i] != '{') {
      literal(text.substr(i, 1));
      continue;
    }
    // Looks for the first '}' from the brace on, so "{{N}" gives the name "{N" and is refused as
    // an unknown field. A '}' that has no '{' before it stays literal.
    const std::size_t close = text.find('}', i);
    if (close == std::string_view::npos) {
      return CodeDataError{CodeDataProblem::UnclosedField, std::string(text.substr(i))};
    }
    const std::string_view name = text.substr(i + 1, close - i - 1);
    // Field names are case-sensitive, so "{n}" is an unknown field.
    if (name == "TEXT") {
      pieces.push_back({Kind::Text, {}});
    } else if (name == "N") {
      pieces.push_back({Kind::Number, {}});
    } else if (name == "C") {
      pieces.push_back({Kind::Check, {}});
    } else if (const std::optional<std::string> digits = DateField(name, date)) {
      literal(*digits);
    } else {
      return CodeDataError{CodeDataProblem::UnknownField, std::string(text.substr(i, close - i + 1))};
    }
    // Jumps to the '}', and the loop's ++i resumes just after it.
    i = close;
  }
  // Any template of accepted fields is valid, including one without {TEXT} or {N}.
  return CodeData(std::move(pieces));
}

std::string CodeData::Of(std::string_view text, std::string_view number) const {
  std::string data;
  for (const Piece& piece : pieces_) {
    switch (piece.kind) {
      case Kind::Literal:
        data += piece.literal;
        break;
      case Kind::Text:
        data += text;
        break;
      case Kind::Number:
        data += number;
        break;
      case Kind::Check:
        // Depends on its position: in "{N}{C}" the check covers the number, while a leading "{C}"
        // covers nothing.
        data += CheckCharacter(data);
        break;
    }
  }
  return data;
}

bool CodeData::UsesNumber() const {
  return std::any_of(pieces_.begin(), pieces_.end(),
                     [](const Piece& piece) { return piece.kind == Kind::Number; });
}

}  // namespace serial_engraver
