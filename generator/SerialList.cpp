#include "generator/SerialList.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "generator/JobLimits.h"
#include "serial/SerialCharacters.h"
#include "serial/SerialFormat.h"
#include "serial/SerialTexts.h"

namespace serial_engraver {
namespace {

SerialListError Fault(SerialListProblem problem, std::int64_t line, std::string what = {},
                      std::int64_t other_line = 0, std::vector<std::string> columns = {}) {
  return SerialListError{problem, line, std::move(what), other_line, std::move(columns)};
}

enum class LineRead { Line, End, TooLong };

// The next line without its end (LF, or CR LF); reads at most kMaxListLineBytes
// bytes of it into `line`.
LineRead NextLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      if (line.empty()) {
        return LineRead::End;
      }
      break;
    }
    if (c == '\n') {
      break;
    }
    if (line.size() == kMaxListLineBytes) {
      return LineRead::TooLong;
    }
    line += static_cast<char>(c);
  }
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  return LineRead::Line;
}

// One character for a refusal: a whole UTF-8 character from `at`, or the byte as \xNN.
std::string CharacterAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3
                                                : (lead >> 3) == 0x1e ? 4 : 0;
  bool whole = length > 0 && at + length <= text.size();
  for (std::size_t i = 1; whole && i < length; ++i) {
    whole = (static_cast<unsigned char>(text[at + i]) & 0xc0) == 0x80;
  }
  if (whole && (lead >= 0x20 && lead != 0x7f)) {
    return std::string(text.substr(at, length));
  }
  constexpr std::string_view kHex = "0123456789ABCDEF";
  return std::string("\\x") + kHex[lead >> 4] + kHex[lead & 0xf];
}

// Why a text cannot be engraved as it stands, by the rules of a typed format.
std::optional<SerialListError> CheckText(std::string_view text, std::int64_t line) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsSerialCharacter(text[i])) {
      return Fault(SerialListProblem::CharacterNotAllowed, line, CharacterAt(text, i));
    }
  }
  if (text.size() > static_cast<std::size_t>(kMaxSerialLength)) {
    return Fault(SerialListProblem::TextTooLong, line);
  }
  if (text.front() == ' ' || text.back() == ' ') {
    return Fault(SerialListProblem::SpaceAtEdge, line);
  }
  if (text.find("  ") != std::string_view::npos) {
    return Fault(SerialListProblem::SpacesInARow, line);
  }
  return std::nullopt;
}

// The fields of a CSV line; nothing when a quoted field is not closed.
std::optional<std::vector<std::string>> CsvFields(std::string_view line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  bool was_quoted = false;  // the field began with a quote
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c != '"') {
        fields.back() += c;
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == ',') {
      fields.emplace_back();
      was_quoted = false;
    } else if (c == '"' && fields.back().empty() && !was_quoted) {
      quoted = true;
      was_quoted = true;
    } else {
      fields.back() += c;
    }
  }
  if (quoted) {
    return std::nullopt;
  }
  return fields;
}

// The texts read so far, each once, as the guard compares them.
class ListTexts {
 public:
  // Adds text, or why it cannot be added.
  std::optional<SerialListError> Add(std::string text, std::int64_t line) {
    if (auto problem = CheckText(text, line)) {
      return problem;
    }
    if (texts_.size() == static_cast<std::size_t>(kMaxPlateCount)) {
      return Fault(SerialListProblem::TooManyTexts, line);
    }
    const auto [at, added] = lines_.emplace(ComparedText(text), line);
    if (!added) {
      return Fault(SerialListProblem::Repeated, line, {}, at->second);
    }
    texts_.push_back(std::move(text));
    return std::nullopt;
  }
  std::vector<std::string> Take() { return std::move(texts_); }

 private:
  std::vector<std::string> texts_;
  std::unordered_map<std::string, std::int64_t> lines_;
};

// The place of `column` in the header's fields, or why there is none.
std::variant<std::size_t, SerialListError> ColumnPlace(std::string_view header,
                                                      const std::string& column) {
  const std::optional<std::vector<std::string>> names = CsvFields(header);
  if (!names) {
    return Fault(SerialListProblem::UnclosedQuote, 1);
  }
  const auto found = std::find(names->begin(), names->end(), column);
  if (found == names->end()) {
    return Fault(SerialListProblem::NoSuchColumn, 1, column, 0, *names);
  }
  return static_cast<std::size_t>(found - names->begin());
}

// The text of one line (its column's field with a header), or why there is none.
std::variant<std::string, SerialListError> TextOf(const std::string& line, std::int64_t number,
                                                 std::optional<std::size_t> place) {
  if (!place) {
    return line;
  }
  std::optional<std::vector<std::string>> fields = CsvFields(line);
  if (!fields) {
    return Fault(SerialListProblem::UnclosedQuote, number);
  }
  if (line.empty()) {
    return std::string();
  }
  if (*place >= fields->size()) {
    return Fault(SerialListProblem::MissingField, number);
  }
  return std::move((*fields)[*place]);
}

}  // namespace

SerialListResult ReadSerialList(std::istream& in, const std::optional<std::string>& column) {
  ListTexts texts;
  std::optional<std::size_t> place;
  std::string line;
  std::int64_t number = 0;
  std::int64_t first_blank = 0;  // the first of the blank lines since the last text
  for (LineRead read = NextLine(in, line); read != LineRead::End; read = NextLine(in, line)) {
    ++number;
    if (read == LineRead::TooLong) {
      return Fault(SerialListProblem::LineTooLong, number);
    }
    if (number > kMaxListLines) {
      return Fault(SerialListProblem::TooManyLines, number);
    }
    if (number == 1 && line.starts_with("\xEF\xBB\xBF")) {
      line.erase(0, 3);
    }
    if (number == 1 && column) {
      auto found = ColumnPlace(line, *column);
      if (auto* problem = std::get_if<SerialListError>(&found)) {
        return std::move(*problem);
      }
      place = std::get<std::size_t>(found);
      continue;
    }
    auto text = TextOf(line, number, place);
    if (auto* problem = std::get_if<SerialListError>(&text)) {
      return std::move(*problem);
    }
    std::string& found = std::get<std::string>(text);
    if (found.empty()) {
      first_blank = first_blank == 0 ? number : first_blank;
      continue;
    }
    if (first_blank != 0) {
      return Fault(SerialListProblem::BlankLine, first_blank);
    }
    if (auto problem = texts.Add(std::move(found), number)) {
      return std::move(*problem);
    }
  }
  std::vector<std::string> read = texts.Take();
  if (read.empty()) {
    return Fault(SerialListProblem::NoTexts, 0);
  }
  return read;
}

}  // namespace serial_engraver
