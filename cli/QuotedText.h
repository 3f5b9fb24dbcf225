// How the command line shows a value or a path it was given inside a message: in
// double quotes, control characters and bytes that are not UTF-8 escaped (so
// nothing given on the command line can move the cursor, change colours or split
// the message), and a long value shortened to its beginning and its end.
#pragma once

#include <string>
#include <string_view>

namespace serial_engraver {

// Values longer than this many bytes are shortened.
inline constexpr std::size_t kQuotedTextLimit = 100;

// "job\n.gc" becomes "\"job\\n.gc\""; a value over kQuotedTextLimit bytes keeps its
// first 60 and last 30 bytes with "..." between and says how long it was.
[[nodiscard]] std::string Quoted(std::string_view value);

}  // namespace serial_engraver
