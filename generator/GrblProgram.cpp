// The GRBL profile (GRBL 1.1, grblHAL, FluidNC). Their parser has no sub-programs,
// so each character's moves are written out where it is cut. Only words of
// GRBL 1.1's documented set appear, at most one of each modal group on a line,
// and every line stays far below its 80-character line buffer.
#include "generator/MoveText.h"
#include "generator/PlateBlocks.h"
#include "generator/ProfileWriters.h"
#include "generator/StopMessage.h"

namespace serial_engraver {

void WriteGrblProgram(LineWriter& out, const PreparedJob& job, const JobLayout& layout) {
  const std::string eol(out.LineEnd());
  out.Line(UnitsWord(job.units), " G17 G90 G94");
  // From wherever the tool stands, to where it waits for the first plate: at the
  // load position where one is set, as at every stop.
  out.Append(StartLines(job, layout, eol, " F" + job.feed_rate));

  PlateSpelling spelling;
  spelling.number_open = "(";
  spelling.number_close = ")";
  for (std::size_t c = 0; c < spelling.characters.size(); ++c) {
    std::string& text = spelling.characters[c];
    for (const Stroke& stroke : layout.glyphs[c]) {
      text += StrokeLine(stroke, job, PlungeMotion::Feed);
      text += eol;
    }
  }
  const PlateBlocks blocks(job, layout, eol, spelling);
  // Senders show comments; GRBL itself ignores them.
  WritePlatesWithStopMessages(out, job, ParkLines(job, layout, eol, ""), blocks, "(", ")");
  if (!job.spindle_rpm.empty()) {
    out.Line("M5");
  }
  out.Line("G90 M30");
}

}  // namespace serial_engraver
