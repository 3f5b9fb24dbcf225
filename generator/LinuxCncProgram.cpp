// The LinuxCNC profile. Its interpreter takes M98 only as a line's first word and
// starts in millimetres, so the digits become o-word subroutines, defined before
// the main program as it requires, and the file states its unit first (G20 or G21). The operator reads
// at each stop which plate to load, through (MSG, ...).
#include "generator/MoveText.h"
#include "generator/PlateBlocks.h"
#include "generator/PlateNumberText.h"
#include "generator/ProfileWriters.h"
#include "generator/StopMessage.h"

namespace serial_engraver {
namespace {

// o<100 + 10 * orientation + digit>: "o120" ... "o129" in orientation 2.
std::string SubroutineName(const PreparedJob& job, int digit) {
  return "o" + std::to_string(100 + 10 * job.orientation.number + digit);
}

void WriteSubroutines(LineWriter& out, const PreparedJob& job, const JobLayout& layout) {
  for (int digit = 0; digit <= 9; ++digit) {
    const std::string name = SubroutineName(job, digit);
    out.Line(name, " sub");
    for (const Stroke& stroke : layout.digits[static_cast<std::size_t>(digit)]) {
      out.Line(StrokeLine(stroke, job, PlungeMotion::Feed));
    }
    out.Line("G90");  // as the standard sub-programs return: absolute
    out.Line(name, " endsub");
  }
}

}  // namespace

void WriteLinuxCncProgram(LineWriter& out, const PreparedJob& job, const JobLayout& layout) {
  const std::string eol(out.LineEnd());
  out.Line(UnitsWord(job.units), " G17 G90 G94");
  WriteSubroutines(out, job, layout);
  // With a load position the tool waits there for the first plate, as at every stop.
  out.Append(job.park_x.empty() ? SafePositionLines(job, layout, eol, " F" + job.feed_rate)
                                : ParkLines(job, layout, eol, " F" + job.feed_rate));

  PlateSpelling spelling;
  spelling.number_open = "(";
  spelling.number_close = ")";
  for (int digit = 0; digit <= 9; ++digit) {
    spelling.digits[static_cast<std::size_t>(digit)] = SubroutineName(job, digit) + " call" + eol;
  }
  const PlateBlocks blocks(job, layout, eol, spelling);
  WritePlatesWithStopMessages(out, job, ParkLines(job, layout, eol, ""), blocks, "(MSG, ", ")");
  if (!job.spindle_rpm.empty()) {
    out.Line("M5");
  }
  out.Line("G90 M2");
}

}  // namespace serial_engraver
