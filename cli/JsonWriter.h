// The few JSON values --result json writes, spelt by hand: a string with its
// escapes, and an object or array built member by member. The program answers
// with one small object, so it carries no JSON library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace serial_engraver {

// text as a JSON string, quotes included: quotes and backslashes escaped, every
// control character (and DEL) as \u00XX, so a value never breaks a line of the
// answer. Bytes that are not UTF-8 (a path in an old Latin-1 folder) are written
// as the job log keeps them, \xNN, so that the answer is always valid JSON.
[[nodiscard]] std::string JsonString(std::string_view text);

// A JSON object, its members in the order they are added. Each adder names the
// kind of value, so that a text never turns into a number or a flag by overload.
class JsonObject {
 public:
  JsonObject& Text(std::string_view key, std::string_view value);
  JsonObject& Number(std::string_view key, std::int64_t value);
  JsonObject& Flag(std::string_view key, bool value);
  JsonObject& Null(std::string_view key);
  // A value already written as JSON: an object or an array.
  JsonObject& Value(std::string_view key, std::string_view json);

  // "{...}" on one line.
  [[nodiscard]] std::string Json() const { return "{" + members_ + "}"; }

 private:
  void Key(std::string_view key);
  std::string members_;
};

// "[a,b]" of values already written as JSON.
[[nodiscard]] std::string JsonArray(const std::vector<std::string>& values);

}  // namespace serial_engraver
