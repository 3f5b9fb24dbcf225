// Reads an engraving program back into the moves the controller makes: the entry
// point of the toolpath library, used by the tests and the preview.
#pragma once

#include <istream>
#include <string_view>

#include "toolpath/Moves.h"
#include "toolpath/ToolpathError.h"

namespace serial_engraver::toolpath {

// Runs the whole program from X0 Y0 Z0 in absolute rapid mode until M30 or M2.
// Reads every controller profile this program writes: M98 sub-programs, o-word
// subroutines, the G20 G17 G90 G94 header and "(MSG, ...)" comments.
// Throws ToolpathError on the first line it cannot run exactly as the controller
// would; nothing is ever skipped.
[[nodiscard]] Toolpath ReadToolpath(std::string_view program);

// Reads the stream to its end first. Throws ToolpathError as above, and
// std::ios_base::failure when the stream reports an error.
[[nodiscard]] Toolpath ReadToolpath(std::istream& program);

}  // namespace serial_engraver::toolpath
