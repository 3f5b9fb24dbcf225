/*
 * Parses a serial format template into pieces, one per literal character or braced field, and
 * writes it back as text. Parse scans left to right and refuses disallowed characters, unclosed or
 * unknown fields, a second {N}, a {C} with no letter or digit before it, and a format without {N}.
 * ParseTyped adds spacing rules on top. Resolved turns the date fields into digit literals for one
 * date, leaving only literal, number and check pieces, which is what IsResolved tests. FixedLength
 * counts the characters taken by all but the number.
 */
#include "serial/SerialFormat.h"

#include <algorithm>
#include <array>

#include "serial/SerialCharacters.h"

namespace serial_engraver {
namespace {

struct FieldName {
  std::string_view name;  // between the braces
  SerialField field;
  int width;  // digits engraved; 1 for {N}'s place and {C}
};

// A name must equal the whole text between the braces, so {DD} and {DDD} never match each other.
constexpr std::array<FieldName, 8> kFields{{
    {"N", SerialField::Number, 1},
    {"YY", SerialField::YearShort, 2},
    {"YYYY", SerialField::Year, 4},
    {"MM", SerialField::Month, 2},
    {"DD", SerialField::Day, 2},
    {"WW", SerialField::Week, 2},
    {"DDD", SerialField::DayOfYear, 3},
    {"C", SerialField::Check, 1},
}};

// A literal is any character with a glyph: what the format takes, the engraver cuts.
bool IsLiteral(char c) { return IsSerialCharacter(c); }

// The character that starts at text[i], as typed: a whole UTF-8 sequence ("é" is
// two bytes), or the byte alone where no whole sequence starts.
std::string CharacterAt(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  // Lead bytes C2-DF, E0-EF and F0-F4 open 2-, 3- and 4-byte sequences; any other byte is taken
  // alone.
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                                                            : 1;
  // A sequence cut short by the end of the text, or by a byte that does not continue it, comes
  // back as its lead byte alone.
  if (length == 1 || i + length > text.size()) {
    return std::string(1, text[i]);
  }
  for (std::size_t next = i + 1; next < i + length; ++next) {
    if ((static_cast<unsigned char>(text[next]) & 0xC0) != 0x80) {
      return std::string(1, text[i]);
    }
  }
  return std::string(text.substr(i, length));
}

// True for a piece that engraves a letter or a digit: what {C} checks.
bool EngravesAlphanumeric(const FormatPiece& piece) {
  // Every field counts: {N} and the date fields engrave digits.
  if (piece.field != SerialField::Literal) {
    return true;
  }
  return (piece.literal >= '0' && piece.literal <= '9') ||
         (piece.literal >= 'A' && piece.literal <= 'Z');
}

const FieldName* FieldOf(SerialField field) {
  for (const FieldName& row : kFields) {
    if (row.field == field) {
      return &row;
    }
  }
  // Literal has no row, so it is the one field that gives nullptr here.
  return nullptr;
}

// value with leading zeros to width digits.
void AppendDigits(std::vector<FormatPiece>& pieces, int value, int width) {
  std::string digits = std::to_string(value);
  if (digits.size() < static_cast<std::size_t>(width)) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  }
  // Only the last width digits are kept: day of year 7 with width 3 gives "007".
  for (const char c : digits.substr(digits.size() - static_cast<std::size_t>(width))) {
    pieces.push_back({SerialField::Literal, c});
  }
}

}  // namespace

// The default format is {N} alone, which satisfies Parse's requirement of a number.
SerialFormat::SerialFormat() : pieces_{{SerialField::Number, '\0'}} {}

FormatResult SerialFormat::Parse(std::string_view text) {
  std::vector<FormatPiece> pieces;
  bool number_seen = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '{') {
      if (!IsLiteral(c)) {
        return FormatError{FormatProblem::CharacterNotAllowed, CharacterAt(text, i)};
      }
      pieces.push_back({SerialField::Literal, c});
      continue;
    }
    const std::size_t close = text.find('}', i);
    const std::size_t next_open = text.find('{', i + 1);
    // In "{N{YY}" the next '{' comes before the first '}', so the error shows "{N".
    if (close == std::string_view::npos || next_open < close) {
      return FormatError{FormatProblem::UnclosedField,
                         std::string(text.substr(i, next_open == std::string_view::npos
                                                        ? std::string_view::npos
                                                        : next_open - i))};
    }
    // "{}" gives an empty name, which matches no row and is reported as an unknown field.
    const std::string_view name = text.substr(i + 1, close - i - 1);
    const FieldName* known = nullptr;
    for (const FieldName& row : kFields) {
      if (row.name == name) {
        known = &row;
      }
    }
    if (known == nullptr) {
      return FormatError{FormatProblem::UnknownField, std::string(text.substr(i, close - i + 1))};
    }
    if (known->field == SerialField::Number) {
      if (number_seen) {
        return FormatError{FormatProblem::SecondNumber, {}};
      }
      number_seen = true;
    }
    // A check character over no letter or digit checks nothing: {C} first would
    // engrave "1" before 123 on plate 123, read as 1123.
    if (known->field == SerialField::Check &&
        std::none_of(pieces.begin(), pieces.end(), EngravesAlphanumeric)) {
      return FormatError{FormatProblem::CheckOverNothing, {}};
    }
    pieces.push_back({known->field, '\0'});
    // Jumps to the '}'; the loop's ++i then steps past it.
    i = close;
  }
  if (!number_seen) {
    return FormatError{FormatProblem::NoNumber, {}};
  }
  return SerialFormat(std::move(pieces));
}

FormatResult SerialFormat::ParseTyped(std::string_view text) {
  FormatResult format = Parse(text);
  if (ProblemOf(format) != nullptr) {
    return format;
  }
  // Parse runs first, so its problems are reported before the spacing rules.
  if (text.starts_with(' ') || text.ends_with(' ')) {
    return FormatError{FormatProblem::SpaceAtEdge, {}};
  }
  if (text.find("  ") != std::string_view::npos) {
    return FormatError{FormatProblem::SpacesInARow, {}};
  }
  return format;
}

SerialFormat SerialFormat::Resolved(const CalendarDate& date) const {
  // A week code is read with its year: beside {WW}, the year is the week's, so that
  // the days of a week that spans New Year all carry one code.
  const bool has_week = std::ranges::any_of(
      pieces_, [](const FormatPiece& piece) { return piece.field == SerialField::Week; });
  // For 1 January 2027 with {YY}{WW}, this gives "2653" (week 53 of 2026), not "2753".
  const int year = has_week ? IsoWeekYear(date) : date.year;
  std::vector<FormatPiece> pieces;
  for (const FormatPiece& piece : pieces_) {
    switch (piece.field) {
      case SerialField::YearShort:
        AppendDigits(pieces, year % 100, 2);
        break;
      case SerialField::Year:
        AppendDigits(pieces, year, 4);
        break;
      case SerialField::Month:
        AppendDigits(pieces, date.month, 2);
        break;
      case SerialField::Day:
        AppendDigits(pieces, date.day, 2);
        break;
      case SerialField::Week:
        AppendDigits(pieces, IsoWeek(date), 2);
        break;
      case SerialField::DayOfYear:
        AppendDigits(pieces, DayOfYear(date), 3);
        break;
      case SerialField::Literal:
      case SerialField::Number:
      case SerialField::Check:
        pieces.push_back(piece);
        break;
    }
  }
  return SerialFormat(std::move(pieces));
}

std::string SerialFormat::Template() const {
  std::string text;
  for (const FormatPiece& piece : pieces_) {
    if (piece.field == SerialField::Literal) {
      text += piece.literal;
    } else {
      // Only non-literal pieces reach here, and each of those has a row in kFields.
      text += "{" + std::string(FieldOf(piece.field)->name) + "}";
    }
  }
  return text;
}

bool SerialFormat::IsResolved() const {
  for (const FormatPiece& piece : pieces_) {
    if (piece.field != SerialField::Literal && piece.field != SerialField::Number &&
        piece.field != SerialField::Check) {
      return false;
    }
  }
  return true;
}

int SerialFormat::FixedLength() const {
  int length = 0;
  for (const FormatPiece& piece : pieces_) {
    if (piece.field != SerialField::Number) {
      // "AB-{YY}{N}{C}" gives 3 literals + 2 + 1 = 6; {N} is left out because its length varies.
      length += FieldOf(piece.field) != nullptr && piece.field != SerialField::Literal
                    ? FieldOf(piece.field)->width
                    : 1;
    }
  }
  return length;
}

}  // namespace serial_engraver
