// The LinuxCNC profile. Its interpreter takes M98 only as a line's first word and
// starts in millimetres, so the characters become o-word subroutines (numbered
// as generator/CharacterCode.h says), defined before the main program as it
// requires, and the file states its unit first (G20 or G21). The operator reads
// at each stop which plate to load, through (MSG, ...).
#include "generator/CharacterCode.h"
#include "generator/MoveText.h"
#include "generator/ProfileWriters.h"
#include "generator/ProgramSteps.h"

namespace serial_engraver {
namespace {

// o<100 + 10 * orientation + digit>: "o120" ... "o129" in orientation 2; the
// other characters o<1000 + 100 * orientation + code>: "o1210" is 'A'.
std::string SubroutineName(const PreparedJob& job, char c) {
  const int code = CharacterCode(c);
  return "o" + std::to_string(code < 10 ? 100 + 10 * job.orientation.number + code
                                        : 1000 + 100 * job.orientation.number + code);
}

class LinuxCncSteps final : public ProgramSteps {
 public:
  using ProgramSteps::ProgramSteps;

  void Begin() override {
    AppendModes();
    WriteSubroutines();
    AppendStart();
  }

  void End() override {
    AppendSpindleOff();
    out_.Line("G90 M2");
  }

 private:
  void WriteSubroutines() {
    for (const char c : CalledCharacters(job_.characters)) {
      const std::string name = SubroutineName(job_, c);
      out_.Line(name, " sub");
      for (const Stroke& stroke : layout_.glyphs[static_cast<std::size_t>(c)]) {
        out_.Line(StrokeLine(stroke, job_, PlungeMotion::Feed));
      }
      out_.Line("G90");  // as the standard sub-programs return: absolute
      out_.Line(name, " endsub");
    }
  }
};

}  // namespace

void WriteLinuxCncProgram(LineWriter& out, const PreparedJob& job, const JobLayout& layout) {
  const std::string eol(out.LineEnd());
  ProfileSpelling spelling;
  spelling.part_open = "(";
  spelling.part_close = ")";
  spelling.message_open = "(MSG, ";
  spelling.message_close = ")";
  for (const char c : CalledCharacters(job.characters)) {
    spelling.characters[static_cast<std::size_t>(c)] = SubroutineName(job, c) + " call" + eol;
  }
  LinuxCncSteps steps(out, job, layout, spelling);
  WalkJobSteps(job, steps);
}

}  // namespace serial_engraver
