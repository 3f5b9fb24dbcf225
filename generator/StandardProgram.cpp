// The standard profile: the digit sub-programs after the end of the main program,
// blocks "O<orientation><digit>" ... "G90 M99" separated by lines holding one space.
#include "generator/MoveText.h"
#include "generator/PlateBlocks.h"
#include "generator/PlateNumberText.h"
#include "generator/ProfileWriters.h"

namespace serial_engraver {
namespace {

// The first digit of every sub-program number: the orientation, so that "O20" to
// "O29" are the digits of orientation 2.
std::string SubProgramGroup(const PreparedJob& job) {
  return std::to_string(job.orientation.number);
}

void WriteDigitLibrary(LineWriter& out, const PreparedJob& job, const JobLayout& layout) {
  const std::string group = SubProgramGroup(job);
  for (int digit = 0; digit <= 9; ++digit) {
    out.Line("O", group, std::to_string(digit));
    for (const Stroke& stroke : layout.digits[static_cast<std::size_t>(digit)]) {
      out.Line(StrokeLine(stroke, job, PlungeMotion::Rapid));
    }
    out.Line("G90 M99");
    if (digit < 9) {
      out.Line(" ");  // the separator line holds one space: the file has no empty lines
    }
  }
}

}  // namespace

void WriteStandardProgram(LineWriter& out, const PreparedJob& job, const JobLayout& layout) {
  const std::string eol(out.LineEnd());
  // The inch file states no unit: the machines it was first written for are set up
  // in inches, and its bytes stay as they always were. A millimetre file must say so.
  if (job.units == Units::Millimetre) {
    out.Line(UnitsWord(job.units));
  }
  // With a load position the tool waits there for the first plate, as at every stop.
  const std::string park = ParkLines(job, layout, eol, "");
  out.Append(park.empty() ? SafePositionLines(job, layout, eol, " F" + job.feed_rate)
                          : ParkLines(job, layout, eol, " F" + job.feed_rate));
  out.Line(";G0 Y-2.344 X.25");
  out.Line("G91 M0");

  PlateSpelling spelling;
  const std::string open = ";" + eol + ";";
  spelling.number_open = open;
  for (int digit = 0; digit <= 9; ++digit) {
    spelling.digits[static_cast<std::size_t>(digit)] =
        "G91 M98 P" + SubProgramGroup(job) + std::to_string(digit) + eol;
  }
  const PlateBlocks blocks(job, layout, eol, spelling);
  const std::string stop = park + "G90 M0" + eol;
  PlateNumberText number(job.first_number, job.digits);
  for (int plate = 1; plate <= job.plate_count; ++plate, number.Next()) {
    blocks.Append(out, number.Text());
    out.Append(stop);
  }

  out.Line("G90 M30");
  out.Line(";");
  out.Line(";");
  out.Line(";");
  WriteDigitLibrary(out, job, layout);
}

}  // namespace serial_engraver
