// The ten digit sub-programs of one orientation, written after the end of the main
// program: blocks "O<orientation><digit>" ... "G90 M99", separated by lines holding
// one space. A library is always 124 lines.
#pragma once

#include "generator/JobSettings.h"
#include "generator/LineWriter.h"

namespace serial_engraver {

// Expects DeriveDimensions to have run on the settings.
void WriteDigitLibrary(LineWriter& out, const JobSettings& settings);

}  // namespace serial_engraver
