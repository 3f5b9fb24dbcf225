#include "generator/ProgramWriter.h"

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

void WritePlate(LineWriter& out, const JobSettings& settings, double number) {
  const std::string platenumber = NumberText(number);
  // (L - 1) * 2 in 16-bit integers: L is at most 15 here, so it always fits.
  const auto digit_count = static_cast<std::int16_t>(platenumber.size());
  const auto steps = static_cast<std::int16_t>((digit_count - 1) * 2);
  const std::string centeroffset = NumberText(LeadingNumber(settings.quarterheight) * steps);
  const std::string lead_move = "G91 G0 " + settings.readaxis + settings.leadsign + centeroffset;
  const std::string advance_move = "G91 G0 " + settings.readaxis + settings.stepsign + settings.fullheight;
  const std::string group = std::to_string(settings.orientation);

  out.Line(";");
  out.Line(";", platenumber);
  out.Line("G90 G0 X0 Y0 Z", settings.safesign, settings.zsafe);
  out.Line(lead_move);
  for (std::size_t i = 0; i < platenumber.size(); ++i) {
    if (i > 0) {
      out.Line(advance_move);
    }
    out.Line("G91 M98 P", group, std::string_view(&platenumber[i], 1));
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

  LineWriter writer(out);
  WriteHeader(writer, settings);
  for (std::int16_t k = 1; k <= count; ++k) {
    WritePlate(writer, settings, first + k - 1);
  }
  WriteEnd(writer);
  WriteDigitLibrary(writer, settings);
  writer.Flush();
}

}  // namespace serial_engraver
