#include "generator/DigitLibrary.h"

#include <cstdlib>
#include <string>

#include "generator/DigitGlyphs.h"
#include "generator/OrientationTable.h"

namespace serial_engraver {
namespace {

// The dimension text for a component of 1, 2 or 4 quarter heights.
const std::string& SizeText(const JobSettings& settings, int component) {
  switch (std::abs(component)) {
    case 1:
      return settings.quarterheight;
    case 2:
      return settings.halfheight;
    default:
      return settings.fullheight;
  }
}

// The axis words of one step: up word first, then along, each with its sign.
std::string Words(const JobSettings& settings, const Orientation& row, const GlyphStep& step) {
  std::string words;
  const auto add = [&](AxisDirection direction, int component) {
    if (component == 0) {
      return;
    }
    if (!words.empty()) {
      words += ' ';
    }
    words += direction.Letter();
    words += component * direction.sign > 0 ? '+' : '-';
    words += SizeText(settings, component);
  };
  add(row.up, step.up);
  add(row.along, step.along);
  return words;
}

void WriteStep(LineWriter& out, const JobSettings& settings, const Orientation& row,
               const GlyphStep& step) {
  // A mirrored frame reverses the sense of turning seen from +Z, so its clockwise
  // glyph arcs take the other code.
  const std::string& clockwise = row.mirrored ? settings.otherarccode : settings.arccode;
  const std::string& counter = row.mirrored ? settings.arccode : settings.otherarccode;
  switch (step.kind) {
    case GlyphStepKind::Rapid:
      out.Line("G91 G0 ", Words(settings, row, step));
      break;
    case GlyphStepKind::Line:
      out.Line("G91 G1 ", Words(settings, row, step));
      break;
    case GlyphStepKind::Clockwise:
      out.Line("G91 G", clockwise, " ", Words(settings, row, step), " R", settings.quarterheight);
      break;
    case GlyphStepKind::CounterClockwise:
      out.Line("G91 G", counter, " ", Words(settings, row, step), " R", settings.quarterheight);
      break;
    case GlyphStepKind::Plunge:
      out.Line("G91 G0 Z", settings.plungesign, settings.plungedistance);
      break;
    case GlyphStepKind::Retract:
      out.Line("G91 G0 Z", settings.retractsign, settings.plungedistance);
      break;
  }
}

}  // namespace

void WriteDigitLibrary(LineWriter& out, const JobSettings& settings) {
  const Orientation& row = OrientationRow(settings.orientation);
  const std::string group = std::to_string(row.number);
  for (int digit = 0; digit <= 9; ++digit) {
    out.Line("O", group, std::to_string(digit));
    for (const GlyphStep& step : GlyphOf(digit).steps) {
      WriteStep(out, settings, row, step);
    }
    out.Line("G90 M99");
    if (digit < 9) {
      out.Line(" ");  // the separator line holds one space: the file has no empty lines
    }
  }
}

}  // namespace serial_engraver
