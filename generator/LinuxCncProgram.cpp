// The LinuxCNC profile. Its interpreter takes M98 only as a line's first word and
// starts in millimetres, so the characters become o-word subroutines (numbered
// as generator/CharacterCode.h says), defined before the main program as it
// requires, and the file states its unit first (G20 or G21). The operator reads
// at each stop which plate to load, through (MSG, ...).
#include "generator/CharacterCode.h"
#include "generator/MoveText.h"
#include "generator/PlateBlocks.h"
#include "generator/ProfileWriters.h"
#include "generator/StopMessage.h"

namespace serial_engraver {
namespace {

// o<100 + 10 * orientation + digit>: "o120" ... "o129" in orientation 2; the
// other characters o<1000 + 100 * orientation + code>: "o1210" is 'A'.
std::string SubroutineName(const PreparedJob& job, char c) {
  const int code = CharacterCode(c);
  return "o" + std::to_string(code < 10 ? 100 + 10 * job.orientation.number + code
                                        : 1000 + 100 * job.orientation.number + code);
}

// The ten digits, then the job's other characters but the space.
std::string CalledCharacters(const PreparedJob& job) {
  std::string called = "0123456789";
  for (const char c : job.characters) {
    if (c != ' ') {
      called += c;
    }
  }
  return called;
}

void WriteSubroutines(LineWriter& out, const PreparedJob& job, const JobLayout& layout) {
  for (const char c : CalledCharacters(job)) {
    const std::string name = SubroutineName(job, c);
    out.Line(name, " sub");
    for (const Stroke& stroke : layout.glyphs[static_cast<std::size_t>(c)]) {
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
  // From wherever the tool stands, to where it waits for the first plate: at the
  // load position where one is set, as at every stop.
  out.Append(StartLines(job, layout, eol, " F" + job.feed_rate));

  PlateSpelling spelling;
  spelling.number_open = "(";
  spelling.number_close = ")";
  for (const char c : CalledCharacters(job)) {
    spelling.characters[static_cast<std::size_t>(c)] = SubroutineName(job, c) + " call" + eol;
  }
  const PlateBlocks blocks(job, layout, eol, spelling);
  WritePlatesWithStopMessages(out, job, ParkLines(job, layout, eol, ""), blocks, "(MSG, ", ")");
  if (!job.spindle_rpm.empty()) {
    out.Line("M5");
  }
  out.Line("G90 M2");
}

}  // namespace serial_engraver
