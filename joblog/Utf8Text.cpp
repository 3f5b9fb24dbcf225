/*
 * Checks UTF-8 one character at a time. ValidUtf8 copies each character that Utf8CharacterLength
 * accepts, and replaces each byte it rejects by \xNN before moving on by one byte.
 */
#include "joblog/Utf8Text.h"

#include <cstddef>

namespace serial_engraver::joblog {

std::size_t Utf8CharacterLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    return 1;
  }
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // After 0xE0 the narrower range rules out overlong three-byte forms; after 0xED it rules out
    // surrogates.
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  // The end is checked first, so a character cut off by the end of the text is rejected without
  // reading past it.
  if (at + length > text.size() || byte(1) < low || byte(1) > high) {
    return 0;
  }
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) {
      return 0;
    }
  }
  return length;
}

std::string ValidUtf8(std::string_view text) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string valid;
  valid.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (const std::size_t length = Utf8CharacterLength(text, at); length > 0) {
      valid.append(text.substr(at, length));
      at += length;
      continue;
    }
    // For "c" then 0xE9, the 0xE9 asks for three bytes with one left, so it becomes \xE9: 0xE9 >>
    // 4 picks 'E', and 0xE9 & 0x0F picks '9'.
    const auto stray = static_cast<unsigned char>(text[at]);
    valid += "\\x";
    valid += kHex[stray >> 4];
    valid += kHex[stray & 0x0F];
    ++at;
  }
  return valid;
}

}  // namespace serial_engraver::joblog
