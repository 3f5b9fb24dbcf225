#include "joblog/CsvExport.h"

#include "joblog/JobColumns.h"

namespace serial_engraver::joblog {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the well-formed UTF-8 sequence at the start of text, or 0.
std::size_t SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    return 1;
  }
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
    high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) {
    return 0;
  }
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) {
      return 0;
    }
  }
  return length;
}

}  // namespace

std::string CsvField(std::string_view text) {
  std::string field;
  bool quote = false;
  while (!text.empty()) {
    const std::size_t length = SequenceLength(text);
    if (length == 0) {
      field += kReplacement;
      text.remove_prefix(1);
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

void WriteCsv(std::ostream& out, const std::vector<JobRecord>& records) {
  WriteCsvHeader(out);
  for (const JobRecord& record : records) {
    WriteCsvRow(out, record);
  }
}

}  // namespace serial_engraver::joblog
