#include "joblog/CsvExport.h"

#include "joblog/JobColumns.h"
#include "joblog/SetupRecord.h"
#include "joblog/Utf8Text.h"

namespace serial_engraver::joblog {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// A control character a terminal or a program reading the file might act on:
// C0 (but tab, carriage return and line feed, which CSV quotes), DEL and C1.
bool IsControl(std::string_view character) {
  const auto lead = static_cast<unsigned char>(character[0]);
  if (character.size() == 1) {
    return (lead < 0x20 && lead != '\t' && lead != '\r' && lead != '\n') || lead == 0x7F;
  }
  return lead == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
}

// "-0.05", "12", "+3", ".5": a plain decimal number, which a spreadsheet reads
// as a number and never as a formula.
bool IsPlainNumber(std::string_view text) {
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    text.remove_prefix(1);
  }
  bool digit = false;
  bool point = false;
  for (const char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else {
      return false;
    }
  }
  return digit;
}

// A field a spreadsheet would run as a formula: it starts with =, +, - or @
// (or a tab or carriage return before one) and is not a plain number.
bool RunsAsFormula(std::string_view text) {
  if (text.empty() || IsPlainNumber(text)) {
    return false;
  }
  const char first = text[0];
  return first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' ||
         first == '\r';
}

void AppendHex(std::string& out, unsigned char byte) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

}  // namespace

std::string CsvField(std::string_view text) {
  std::string field;
  bool quote = false;
  if (RunsAsFormula(text)) {
    field += '\'';  // shown as text, never run
    quote = true;
  }
  while (!text.empty()) {
    const std::size_t length = Utf8CharacterLength(text, 0);
    if (length == 0) {
      field += kReplacement;
      text.remove_prefix(1);
      continue;
    }
    if (IsControl(text.substr(0, length))) {
      // C1's code point is its second byte: U+0085 is \x85.
      AppendHex(field, static_cast<unsigned char>(text[length - 1]));
      text.remove_prefix(length);
      continue;
    }
    const char c = text[0];
    quote = quote || c == ',' || c == '"' || c == '\r' || c == '\n';
    if (c == '"') {
      field += '"';
    }
    field.append(text.substr(0, length));
    text.remove_prefix(length);
  }
  return quote ? '"' + field + '"' : field;
}

void WriteCsvHeader(std::ostream& out) {
  const auto columns = JobColumns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    out << (i == 0 ? "" : ",") << columns[i].csv_header;
  }
  out << "\r\n";
}

void WriteCsvRow(std::ostream& out, const JobRecord& record) {
  const auto columns = JobColumns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    out << (i == 0 ? "" : ",") << CsvField(FieldText(columns[i], record));
  }
  out << "\r\n";
}

void WriteTextsCsvHeader(std::ostream& out) {
  out << "job,plate,load,slot,text,state,reason\r\n";
}

void WriteTextsCsvRows(std::ostream& out, const JobRecord& record,
                       const std::vector<PlateVoid>& voided) {
  // The format is read once for the whole job; a listed job brings its texts.
  const std::optional<SerialTexts> texts = record.Texts();
  const std::optional<Serial> first = record.FirstValue();
  const bool listed_whole = record.IsListed() && record.texts.size() ==
                                                     static_cast<std::size_t>(record.plate_count);
  const auto text_of = [&](std::int64_t plate) {
    if (listed_whole) {
      return record.texts[static_cast<std::size_t>(plate - 1)];
    }
    return texts && first ? texts->Text(static_cast<std::uint64_t>(*first + plate - 1))
                          : std::string();
  };
  auto own = voided.begin();
  for (std::int64_t plate = 1; plate <= record.plate_count; ++plate) {
    while (own != voided.end() && own->plate < plate) {
      ++own;
    }
    const bool void_alone = own != voided.end() && own->plate == plate;
    const PlatePlace place = PlaceOfPlate(record, plate).value_or(PlatePlace{});
    out << record.id << ',' << plate << ',' << place.load << ',' << place.slot << ','
        << CsvField(text_of(plate)) << ','
        << CsvField(void_alone ? kVoid : std::string_view(record.state)) << ','
        << CsvField(void_alone ? own->reason : record.reason) << "\r\n";
  }
}

void WriteCsv(std::ostream& out, const std::vector<JobRecord>& records) {
  WriteCsvHeader(out);
  for (const JobRecord& record : records) {
    WriteCsvRow(out, record);
  }
}

}  // namespace serial_engraver::joblog
