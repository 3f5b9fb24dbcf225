// The GRBL profile (GRBL 1.1, grblHAL, FluidNC). Their parser has no sub-programs,
// so each character's moves are written out where it is cut. Only words of
// GRBL 1.1's documented set appear, at most one of each modal group on a line,
// and every line stays far below its 80-character line buffer.
#include "generator/MoveText.h"
#include "generator/ProfileWriters.h"
#include "generator/ProgramSteps.h"

namespace serial_engraver {
namespace {

class GrblSteps final : public ProgramSteps {
 public:
  using ProgramSteps::ProgramSteps;

  void Begin() override {
    AppendModes();
    AppendStart();
  }

  void End() override {
    AppendSpindleOff();
    out_.Line("G90 M30");
  }
};

}  // namespace

void WriteGrblProgram(LineWriter& out, const PreparedJob& job, const JobLayout& layout) {
  const std::string eol(out.LineEnd());
  ProfileSpelling spelling;
  spelling.part_open = "(";
  spelling.part_close = ")";
  // Senders show comments; GRBL itself ignores them.
  spelling.message_open = "(";
  spelling.message_close = ")";
  for (std::size_t c = 0; c < spelling.characters.size(); ++c) {
    for (const Stroke& stroke : layout.glyphs[c]) {
      spelling.characters[c] += StrokeLine(stroke, job, PlungeMotion::Feed) + eol;
    }
  }
  GrblSteps steps(out, job, layout, spelling);
  WalkJobSteps(job, steps);
}

}  // namespace serial_engraver
