// A list of serials handed over by the shop's systems (an MES or ERP issues
// them; this station engraves exactly those): one text per line, or one column
// of a CSV file with a header row. Read all or nothing: the first bad line
// refuses the whole list, named by its number (from 1, the header included).
//
// The reader holds one line at a time and the texts read so far, never the
// file: a line longer than kMaxListLineBytes, or more lines than
// kMaxListLines, stops it at once.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace serial_engraver {

// A text is at most 24 characters; a CSV row may carry other columns beside it.
inline constexpr std::size_t kMaxListLineBytes = 4096;
// The texts are at most a job's largest count; the rest is room for a header and
// blank lines at the end.
inline constexpr std::int64_t kMaxListLines = 65536;

enum class SerialListProblem {
  LineTooLong,          // a line of more than kMaxListLineBytes bytes
  TooManyLines,         // more than kMaxListLines lines
  TooManyTexts,         // more texts than a job has plates (kMaxPlateCount)
  NoTexts,              // no text at all (or a header alone)
  BlankLine,            // an empty line (or field) with texts after it
  CharacterNotAllowed,  // what: the character (a whole UTF-8 character, or "\xNN" for a byte)
  TextTooLong,          // more than kMaxSerialLength characters
  SpaceAtEdge,          // begins or ends with a space
  SpacesInARow,         // two spaces side by side
  Repeated,             // the text of an earlier line (other_line), spaces aside
  UnclosedQuote,        // a quoted CSV field not closed on its line
  NoSuchColumn,         // line 1 has no column named what; columns lists the header
  MissingField,         // a row with fewer fields than the column's place
};

struct SerialListError {
  SerialListProblem problem = SerialListProblem::NoTexts;
  std::int64_t line = 0;        // the line at fault; 0 for NoTexts
  std::string what;             // the character, or the column's name
  std::int64_t other_line = 0;  // Repeated: the line that gave the text first
  std::vector<std::string> columns;  // NoSuchColumn: the header's names
};

using SerialListResult = std::variant<std::vector<std::string>, SerialListError>;

// Reads the texts from `in`, in order. Without a column every line is one text
// as it stands; with one, the first line is the CSV header that names it, and
// each following line gives that column's field (double quotes round a field,
// "" inside it for one quote). A line's end may be CR LF; a UTF-8 byte-order
// mark before the first line is skipped. Blank lines at the end are ignored; a
// blank line with a text after it is refused (a serial left out is never
// guessed).
[[nodiscard]] SerialListResult ReadSerialList(std::istream& in,
                                              const std::optional<std::string>& column);

// The problem of a result, or nullptr when the list was read.
[[nodiscard]] inline const SerialListError* ProblemOf(const SerialListResult& result) {
  return std::get_if<SerialListError>(&result);
}

}  // namespace serial_engraver
