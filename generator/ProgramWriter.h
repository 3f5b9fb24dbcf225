// Writes the whole program file for one job in one pass: header, one block per
// plate (each number centred on X0 Y0, a stop after each plate), end section and
// the digit library of the job's orientation. ASCII, every line ended by CR LF.
#pragma once

#include <ostream>

#include "generator/JobSettings.h"

namespace serial_engraver {

// Expects DeriveDimensions to have run and CheckJobLimits to accept the settings;
// throws std::invalid_argument otherwise, before writing anything. Throws
// std::ios_base::failure when the stream fails. Memory use does not grow with the
// plate count.
void WriteProgram(std::ostream& out, const JobSettings& settings);

}  // namespace serial_engraver
