// Writes the whole program file for one prepared job in one pass, in the job's
// controller profile: the same cut, spelled for that controller. ASCII.
#pragma once

#include <ostream>

#include "generator/PreparedJob.h"

namespace serial_engraver {

// Throws std::ios_base::failure when the stream fails. Memory use does not grow
// with the plate count: the text goes to the stream in blocks of 1 MiB.
void WriteProgram(std::ostream& out, const PreparedJob& job);

}  // namespace serial_engraver
