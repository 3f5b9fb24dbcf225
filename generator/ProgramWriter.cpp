#include "generator/ProgramWriter.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "generator/DigitLibrary.h"
#include "generator/JobLimits.h"
#include "generator/LineWriter.h"
#include "generator/NumericText.h"

namespace serial_engraver {
namespace {

void WriteHeader(LineWriter& out, const JobSettings& settings) {
  out.Line("G90 G0 X0 Y0 Z", settings.safesign, settings.zsafe, " F", settings.feedrate);
  out.Line(";G0 Y-2.344 X.25");
  out.Line("G91 M0");
}

// The lines of a plate block that do not depend on the plate's number.
struct PlateLines {
  std::string safe_position;  // absolute rapid back to X0 Y0 at the safe height
  std::string call;           // the digit call without its digit
  std::string advance_move;   // to the next digit's centre
  std::array<std::string, 16> lead_moves;  // by digit count L: to the first digit's centre and back
};

PlateLines MakePlateLines(const JobSettings& settings) {
  PlateLines lines;
  lines.safe_position = "G90 G0 X0 Y0 Z" + settings.safesign + settings.zsafe;
  lines.call = "G91 M98 P" + std::to_string(settings.orientation);
  lines.advance_move = "G91 G0 " + settings.readaxis + settings.stepsign + settings.fullheight;
  const double quarter = LeadingNumber(settings.quarterheight);
  for (std::int16_t digit_count = 1; digit_count < static_cast<std::int16_t>(lines.lead_moves.size());
       ++digit_count) {
    // (L - 1) * 2 is worked out in 16-bit integers before it multiplies the quarter height.
    const auto steps = static_cast<std::int16_t>((digit_count - 1) * 2);
    lines.lead_moves[static_cast<std::size_t>(digit_count)] =
        "G91 G0 " + settings.readaxis + settings.leadsign + NumberText(quarter * steps);
  }
  return lines;
}

void WritePlate(LineWriter& out, const PlateLines& lines, double number) {
  const std::string platenumber = NumberText(number);
  const std::string& lead_move = lines.lead_moves[platenumber.size()];
  out.Line(";");
  out.Line(";", platenumber);
  out.Line(lines.safe_position);
  out.Line(lead_move);
  for (std::size_t i = 0; i < platenumber.size(); ++i) {
    if (i > 0) {
      out.Line(lines.advance_move);
    }
    out.Line(lines.call, std::string_view(&platenumber[i], 1));
  }
  out.Line(lead_move);  // back to X0 Y0
  out.Line("G90 M0");
}

void WriteEnd(LineWriter& out) {
  out.Line("G90 M30");
  out.Line(";");
  out.Line(";");
  out.Line(";");
}

}  // namespace

void WriteProgram(std::ostream& out, const JobSettings& settings) {
  if (const auto problem = CheckJobLimits(settings)) {
    throw std::invalid_argument(ProblemMessage(*problem));
  }
  if (settings.quarterheight.empty() || settings.plungedistance.empty()) {
    throw std::invalid_argument("the program's dimensions were not derived before writing");
  }
  // Both fit: CheckJobLimits bounds the count by 32766 and the numbers below 10^15.
  const auto count = static_cast<std::int16_t>(*SmallDigitValue(settings.platecount));
  const auto first = count > 0 ? static_cast<double>(*SmallDigitValue(settings.startingnumber)) : 0.0;

  const PlateLines plate_lines = MakePlateLines(settings);
  LineWriter writer(out);
  WriteHeader(writer, settings);
  for (std::int16_t k = 1; k <= count; ++k) {
    // Plate numbers are below 10^15 and so exact in double arithmetic.
    WritePlate(writer, plate_lines, first + k - 1);
  }
  WriteEnd(writer);
  WriteDigitLibrary(writer, settings);
  writer.Flush();
}

}  // namespace serial_engraver
