// Text for a server that takes UTF-8 only. A path or a reason is whatever bytes
// the system or the operator gave (a file name in an old Latin-1 folder, say);
// the server refuses a job whose text is not UTF-8, so such text is stored with
// every byte that is not part of a valid UTF-8 character written as \xNN (two
// upper-case hexadecimal digits). Valid text, also a backslash, is stored as it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace serial_engraver::joblog {

// The length in bytes of the valid UTF-8 character at text[at], or 0 when the
// byte there starts none: overlong forms, surrogates and values past U+10FFFF
// are not valid, as PostgreSQL reads them.
[[nodiscard]] std::size_t Utf8CharacterLength(std::string_view text, std::size_t at);

// text as valid UTF-8: unchanged when it is; else each stray byte as \xNN.
[[nodiscard]] std::string ValidUtf8(std::string_view text);

}  // namespace serial_engraver::joblog
