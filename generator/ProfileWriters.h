// One writer per controller profile. Each spells the same prepared job and layout
// in its controller's dialect; none of them decides what is cut or where.
#pragma once

#include "generator/JobLayout.h"
#include "generator/LineWriter.h"
#include "generator/PreparedJob.h"

namespace serial_engraver {

// Digit sub-programs "O<orientation><digit>" after M30, called with "G91 M98 P";
// ";" comments; CR LF; "G20 G17 G90 G94" (G21 in millimetres) first. The classic
// file (PreparedJob::classic) is the one first written, kept byte for byte: no
// modes stated in inches ("G21" alone in millimetres), plunges at rapid.
void WriteStandardProgram(LineWriter& out, const PreparedJob& job, const JobLayout& layout);

// LinuxCNC 2.7 and later: "G20 G17 G90 G94" (G21 in millimetres) first, the digits as o-word
// subroutines defined before the main program, "(MSG, ...)" before each M0, M2; LF.
void WriteLinuxCncProgram(LineWriter& out, const PreparedJob& job, const JobLayout& layout);

// GRBL 1.1, grblHAL and FluidNC: no sub-programs, every digit written out where it
// is cut; "G20 G17 G90 G94" (G21 in millimetres) first, comments in parentheses, M30; LF.
void WriteGrblProgram(LineWriter& out, const PreparedJob& job, const JobLayout& layout);

}  // namespace serial_engraver
