// The check character of a serial: one character over the letters and digits
// before it, by the hybrid systems of ISO/IEC 7064 that keep the check in the
// same alphabet as the text it protects.
#pragma once

#include <string_view>

namespace serial_engraver {

// MOD 11,10 when every letter or digit of `before` is a digit (the check is a
// digit), MOD 37,36 when any is a letter A-Z (the check is 0-9 or A-Z). Every
// other character (marks, spaces) is skipped. Nothing before gives the check of
// an empty text, '1'.
[[nodiscard]] char CheckCharacter(std::string_view before);

}  // namespace serial_engraver
