// One line of a program understood word by word, before anything runs. Parsing
// checks everything that can be checked on the line alone, so the interpreter only
// has to deal with what depends on the machine's state.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "toolpath/Moves.h"

namespace serial_engraver::toolpath {

enum class BlockKind : std::uint8_t {
  Comment,          // first character ";", or the whole line in parentheses
  Separator,        // empty, or one space: sits between sub-programs
  SubprogramStart,  // "O21" alone on its line
  SubroutineStart,  // "o120 sub": an o-word subroutine begins
  SubroutineEnd,    // "o120 endsub": it ends and returns
  SubroutineCall,   // "o120 call"
  Words,            // G, M, X, Y, Z, R, F and P words
};

enum class DistanceMode : std::uint8_t { Absolute, Incremental };  // G90, G91

enum class ProgramControl : std::uint8_t {
  None,
  Stop,    // M0
  End,     // M30 or M2
  Call,    // M98 P<n>
  Return,  // M99
};

struct Block {
  BlockKind kind = BlockKind::Words;
  ProgramControl control = ProgramControl::None;
  std::optional<MoveKind> motion;
  std::optional<DistanceMode> distance;
  std::optional<double> x;
  std::optional<double> y;
  std::optional<double> z;
  std::optional<double> r;
  std::optional<double> f;
  // The O number of a SubprogramStart, the P word of a call, or the o number of
  // an o-word line.
  int program = 0;
  // G20 or G21 on the line.
  std::optional<LengthUnit> unit;
  // G54 to G59.3: the work offset in force from this line on, its moves included.
  std::optional<WorkOffset> offset;
  // G53: this line's axis words are machine coordinates (with G0 or G1 on the line).
  bool machine_coordinates = false;
  // G28: through the point the axis words give, to the reference position (machine
  // zero) in the axes named.
  bool to_reference = false;
  // G81: the drilling cycle starts (Z the bottom, R the retract plane) and stays
  // in force, each line's X and Y drilling again; G80: it ends, and with it the
  // motion mode. G98 and G99: back to the start's Z or to R after each hole.
  bool drill = false;
  bool cancel_cycle = false;
  std::optional<bool> return_to_start;
  // The text of a "(MSG, text)" comment, which the controller shows the operator.
  std::optional<std::string_view> message;

  [[nodiscard]] bool HasAxisWord() const { return x || y || z; }
};

// Throws ToolpathError naming line_number and text when the line is not of the
// dialect: an unknown letter or word, a malformed number, a repeated word, words
// that cannot stand together, or an extra space. The header words G17 (X-Y plane)
// and G94 (feed per minute) are read and change nothing: the reader works on the
// X-Y plane. G20 (inches) and G21 (millimetres) give the block's unit; the machine
// takes it only before the first move. G53 ("G53 G0 Z0") and G28 ("G91 G28 Z0")
// reach machine positions, the top of Z travel in this program's files. G54 to
// G59 and G59.1 to G59.3 select a work offset, one a line. The message of a returned block points into text.
[[nodiscard]] Block ParseBlock(std::string_view text, int line_number);

}  // namespace serial_engraver::toolpath
