// Cuts a program's text into its lines: each line is one block. Lines end in CR LF
// as written, but LF alone is accepted too so that files edited by hand still read.
#pragma once

#include <string_view>
#include <vector>

namespace serial_engraver::toolpath {

// The lines without their ending; a final line without an ending counts, an empty
// piece after the last LF does not. The views point into text.
[[nodiscard]] std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace serial_engraver::toolpath
