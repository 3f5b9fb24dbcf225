// The standard profile: one sub-program per character after the end of the main
// program, blocks "O<orientation><code>" ... "G90 M99" separated by lines holding
// one space (numbers in generator/CharacterCode.h).
#include "generator/CharacterCode.h"
#include "generator/MoveText.h"
#include "generator/ProfileWriters.h"
#include "generator/ProgramSteps.h"

namespace serial_engraver {
namespace {

// The sub-program number of character c: the orientation first, so that "O20" to
// "O29" are the digits of orientation 2 and "O210" its 'A'.
std::string SubProgramNumber(const PreparedJob& job, char c) {
  const int code = CharacterCode(c);
  return std::to_string(job.orientation.number) + std::to_string(code);
}

class StandardSteps final : public ProgramSteps {
 public:
  using ProgramSteps::ProgramSteps;

  void Begin() override {
    if (!job_.machine.classic) {
      AppendModes();
    } else if (job_.machine.units == Units::Millimetre) {
      // The classic inch file states no unit: the machines it was first written for
      // were set up in inches, and its bytes stay as they always were.
      out_.Line(UnitsWord(job_.machine.units));
    }
    AppendStart();
    out_.Line(";G0 Y-2.344 X.25");
  }

  void End() override {
    out_.Line("G90 M30");
    out_.Line(";");
    out_.Line(";");
    out_.Line(";");
    WriteSubPrograms();
  }

 private:
  void WriteSubPrograms() {
    const std::string called = CalledCharacters(job_.characters);
    // The classic file went into the work at rapid; the tool now goes in at the feed.
    const PlungeMotion plunge = job_.machine.classic ? PlungeMotion::Rapid : PlungeMotion::Feed;
    for (std::size_t i = 0; i < called.size(); ++i) {
      out_.Line("O", SubProgramNumber(job_, called[i]));
      for (const Stroke& stroke : layout_.glyphs[static_cast<std::size_t>(called[i])]) {
        out_.Line(StrokeLine(stroke, job_, plunge));
      }
      out_.Line("G90 M99");
      if (i + 1 < called.size()) {
        out_.Line(" ");  // the separator line holds one space: the file has no empty lines
      }
    }
  }
};

}  // namespace

void WriteStandardProgram(LineWriter& out, const PreparedJob& job, const JobLayout& layout) {
  const std::string eol(out.LineEnd());
  ProfileSpelling spelling;
  spelling.part_open = ";" + eol + ";";
  // Its controllers show no message: a fixture's loads are named in comments.
  spelling.message_open = ";";
  spelling.plate_messages = false;
  for (const char c : CalledCharacters(job.characters)) {
    spelling.characters[static_cast<std::size_t>(c)] =
        "G91 M98 P" + SubProgramNumber(job, c) + eol;
  }
  StandardSteps steps(out, job, layout, spelling);
  WalkJobSteps(job, steps);
}

}  // namespace serial_engraver
