// The machine's work offsets, G54 to G59 and G59.1 to G59.3: their words, and
// where each one's zero lies. Their places are machine settings that a
// program selects and never writes, so the reader takes them from its caller.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "toolpath/Moves.h"

namespace serial_engraver::toolpath {

inline constexpr std::size_t kWorkOffsetCount = 9;

// Where the zero of each work offset lies, G54 first, all in one frame: the frame
// a reading's machine zero is given in. All zero unless given, so that every
// offset is the same frame and a program reads as it always did.
struct WorkOffsets {
  std::array<Point3, kWorkOffsetCount> zeros{};

  [[nodiscard]] const Point3& ZeroOf(WorkOffset offset) const {
    return zeros[static_cast<std::size_t>(offset)];
  }
};

// "G54" ... "G59.3".
[[nodiscard]] std::string_view WorkOffsetWord(WorkOffset offset);

// The work offset a G word names, from the text after its G: "54" to "59", and
// "59.1" to "59.3"; nothing for any other text.
[[nodiscard]] std::optional<WorkOffset> WorkOffsetOfCode(std::string_view code);

}  // namespace serial_engraver::toolpath
