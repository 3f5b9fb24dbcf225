#include "joblog/CsvExport.h"

#include <array>
#include <cstdint>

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

void WriteCsv(std::ostream& out, const std::vector<JobRecord>& records) {
  out << "job,time,first_serial,last_serial,plate_count,text_height,depth,safe_z,feed_rate,"
         "orientation,"
         "z_direction,arc_codes,controller,output_path,file_size,sha256,program_version,user,"
         "host\r\n";
  for (const JobRecord& r : records) {
    const std::array<std::string, 19> fields{std::to_string(r.id),
                                             r.time,
                                             r.first_serial,
                                             r.last_serial,
                                             std::to_string(r.plate_count),
                                             r.text_height,
                                             r.depth,
                                             r.safe_z,
                                             r.feed_rate,
                                             std::to_string(r.orientation),
                                             r.z_direction,
                                             r.arc_codes,
                                             r.controller,
                                             r.output_path,
                                             std::to_string(r.file_size),
                                             r.sha256,
                                             r.program_version,
                                             r.user,
                                             r.host};
    for (std::size_t i = 0; i < fields.size(); ++i) {
      out << (i == 0 ? "" : ",") << CsvField(fields[i]);
    }
    out << "\r\n";
  }
}

}  // namespace serial_engraver::joblog
