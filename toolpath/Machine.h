// Runs a parsed program the way the controller does: motion and distance modes
// that stay in force across lines, calls and returns; sub-programs called by O
// number; arcs placed by their radius; the moves cut into plates at each M0.
#pragma once

#include <span>
#include <string_view>

#include "toolpath/Block.h"
#include "toolpath/Moves.h"
#include "toolpath/WorkOffsets.h"

namespace serial_engraver::toolpath {

// A call made while this many calls are already running is refused: deeper
// nesting is taken for a sub-program that calls itself.
inline constexpr int kMaxCallDepth = 16;

// lines[i] is the text of blocks[i] (line i + 1 of the file), used in errors.
// Throws ToolpathError for what only shows when running: a call to a missing O
// block, M99 outside a call, an arc without R or too short a radius, a feed move
// before any F word, a sub-program without M99, a program without M30.
// machine_zero is where G53's zero and G28's reference position lie, and offsets
// where each work offset's zero lies, both in one frame (WorkOffsets.h).
[[nodiscard]] Toolpath RunProgram(std::span<const std::string_view> lines,
                                  std::span<const Block> blocks, const Point3& machine_zero = {},
                                  const WorkOffsets& offsets = {});

}  // namespace serial_engraver::toolpath
