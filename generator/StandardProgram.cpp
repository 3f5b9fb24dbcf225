// The standard profile: one sub-program per character after the end of the main
// program, blocks "O<orientation><code>" ... "G90 M99" separated by lines holding
// one space (numbers in generator/CharacterCode.h).
#include "generator/CharacterCode.h"
#include "generator/MoveText.h"
#include "generator/PlateBlocks.h"
#include "generator/PlateTexts.h"
#include "generator/ProfileWriters.h"

namespace serial_engraver {
namespace {

// The sub-program number of character c: the orientation first, so that "O20" to
// "O29" are the digits of orientation 2 and "O210" its 'A'.
std::string SubProgramNumber(const PreparedJob& job, char c) {
  const int code = CharacterCode(c);
  return std::to_string(job.orientation.number) + std::to_string(code);
}

// The characters that have a sub-program: the ten digits, then the job's other
// characters but the space.
std::string CalledCharacters(const PreparedJob& job) {
  std::string called = "0123456789";
  for (const char c : job.characters) {
    if (c != ' ') {
      called += c;
    }
  }
  return called;
}

void WriteSubPrograms(LineWriter& out, const PreparedJob& job, const JobLayout& layout) {
  const std::string called = CalledCharacters(job);
  for (std::size_t i = 0; i < called.size(); ++i) {
    out.Line("O", SubProgramNumber(job, called[i]));
    for (const Stroke& stroke : layout.glyphs[static_cast<std::size_t>(called[i])]) {
      // The classic file went into the work at rapid; the tool now goes in at the feed.
      out.Line(StrokeLine(stroke, job, job.classic ? PlungeMotion::Rapid : PlungeMotion::Feed));
    }
    out.Line("G90 M99");
    if (i + 1 < called.size()) {
      out.Line(" ");  // the separator line holds one space: the file has no empty lines
    }
  }
}

}  // namespace

void WriteStandardProgram(LineWriter& out, const PreparedJob& job, const JobLayout& layout) {
  const std::string eol(out.LineEnd());
  if (job.classic) {
    // The classic inch file states no unit: the machines it was first written for
    // were set up in inches, and its bytes stay as they always were.
    if (job.units == Units::Millimetre) {
      out.Line(UnitsWord(job.units));
    }
  } else {
    // Every mode the program relies on, stated: a millimetre file run before it, or
    // a G18 left active, must not change what this one cuts.
    out.Line(UnitsWord(job.units), " G17 G90 G94");
  }
  // From wherever the tool stands, to where it waits for the first plate: at the
  // load position where one is set, as at every stop.
  const std::string park = ParkLines(job, layout, eol, "");
  out.Append(StartLines(job, layout, eol, " F" + job.feed_rate));
  out.Line(";G0 Y-2.344 X.25");
  out.Line("G91 M0");

  PlateSpelling spelling;
  const std::string open = ";" + eol + ";";
  spelling.number_open = open;
  for (const char c : CalledCharacters(job)) {
    spelling.characters[static_cast<std::size_t>(c)] =
        "G91 M98 P" + SubProgramNumber(job, c) + eol;
  }
  const PlateBlocks blocks(job, layout, eol, spelling);
  const std::string stop = park + "G90 M0" + eol;
  PlateTexts text(job);
  for (int plate = 1; plate <= job.plate_count; ++plate, text.Next()) {
    blocks.Append(out, text.Text());
    out.Append(stop);
  }

  out.Line("G90 M30");
  out.Line(";");
  out.Line(";");
  out.Line(";");
  WriteSubPrograms(out, job, layout);
}

}  // namespace serial_engraver
