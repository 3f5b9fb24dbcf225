// The characters a serial text may hold: the digits, the capital letters, the
// marks "-", "/" and "." and the space. The engraver has a glyph for each of them
// (generator/CharacterGlyphs.h takes its list from here), so a format that reads
// is a format that can be cut.
#pragma once

#include <string_view>

namespace serial_engraver {

// In the order of the character sheet.
inline constexpr std::string_view kSerialCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-/. ";

// Whether c is one of kSerialCharacters. Lower-case letters are not.
[[nodiscard]] constexpr bool IsSerialCharacter(char c) {
  return kSerialCharacters.find(c) != std::string_view::npos;
}

}  // namespace serial_engraver
