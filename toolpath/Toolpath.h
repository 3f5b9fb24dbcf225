// Reads an engraving program back into the moves the controller makes: the entry
// point of the toolpath library, used by the tests and the preview.
#pragma once

#include <istream>
#include <string_view>

#include "toolpath/Moves.h"
#include "toolpath/ToolpathError.h"
#include "toolpath/WorkOffsets.h"

namespace serial_engraver::toolpath {

// Runs the whole program from machine zero in absolute rapid mode until M30 or M2.
// Reads every controller profile this program writes: M98 sub-programs, o-word
// subroutines, the G20 G17 G90 G94 header, "(MSG, ...)" comments, the drilling
// cycle of a Data Matrix's dots (G81 with G98 or G99, in G90, until G80), the work
// offsets a fixture's parts are cut in, and the rises to
// the top of Z travel, "G53 G0 Z0" and "G91 G28 Z0". machine_zero is where machine
// zero (the top of Z travel, where the tool stands at power-on after homing, and
// the reference position G28 goes to) lies in the program's coordinates: at X0 Y0
// Z0 unless given, as a controller without a work offset has it.
// G54 to G59 and G59.1 to G59.3 select a work offset: the places of their zeros
// are the machine's settings, never in the file, so offsets gives them, in the
// frame machine_zero is given in (all zero unless given: every offset the same
// frame). Each move is given in the coordinates of the offset it was made in, and
// names it, so a part cut at X0 Y0 of its own offset lies at X0 Y0 there.
// Throws ToolpathError on the first line it cannot run exactly as the controller
// would; nothing is ever skipped.
[[nodiscard]] Toolpath ReadToolpath(std::string_view program, const Point3& machine_zero = {},
                                    const WorkOffsets& offsets = {});

// Reads the stream to its end first. Throws ToolpathError as above, and
// std::ios_base::failure when the stream reports an error.
[[nodiscard]] Toolpath ReadToolpath(std::istream& program);

}  // namespace serial_engraver::toolpath
