/*
 * Writes JSON by hand: JsonString quotes one string, JsonObject::Key puts a comma before every
 * member but the first, and Json() wraps the members in braces. Numbers, flags, null and Value's
 * nested JSON are appended unchecked, so a nested object or array is finished before it is added.
 */
#include "cli/JsonWriter.h"

#include <array>

#include "joblog/Utf8Text.h"

namespace serial_engraver {

std::string JsonString(std::string_view text) {
  constexpr std::array<char, 16> kHex{'0', '1', '2', '3', '4', '5', '6', '7',
                                      '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  // Escaping runs on what ValidUtf8 returns, so a backslash in that text is escaped here like any
  // other.
  const std::string valid = joblog::ValidUtf8(text);
  std::string json = "\"";
  json.reserve(valid.size() + 2);
  for (const char c : valid) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      json += "\\u00";
      json += kHex[byte >> 4];
      json += kHex[byte & 0x0f];
    } else {
      json += c;
    }
  }
  return json + "\"";
}

void JsonObject::Key(std::string_view key) {
  if (!members_.empty()) {
    members_ += ',';
  }
  members_ += JsonString(key);
  members_ += ':';
}

JsonObject& JsonObject::Text(std::string_view key, std::string_view value) {
  Key(key);
  members_ += JsonString(value);
  return *this;
}

JsonObject& JsonObject::Number(std::string_view key, std::int64_t value) {
  Key(key);
  members_ += std::to_string(value);  // an integer: no locale, no decimal point
  return *this;
}

JsonObject& JsonObject::Flag(std::string_view key, bool value) {
  Key(key);
  members_ += value ? "true" : "false";
  return *this;
}

JsonObject& JsonObject::Null(std::string_view key) {
  Key(key);
  members_ += "null";
  return *this;
}

// The caller's JSON goes in verbatim; nothing here checks it.
JsonObject& JsonObject::Value(std::string_view key, std::string_view json) {
  Key(key);
  members_ += json;
  return *this;
}

std::string JsonArray(const std::vector<std::string>& values) {
  std::string json = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    json += i == 0 ? "" : ",";
    json += values[i];
  }
  return json + "]";
}

}  // namespace serial_engraver
