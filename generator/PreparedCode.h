// A job's Data Matrix ready to be milled: every choice of the operator read and
// checked once, the dots' depth derived from the tool. The layout and the
// writers read it; none of them parses a setting again.
#pragma once

#include <string>

#include "generator/CodeData.h"
#include "generator/CodeSettings.h"

namespace serial_engraver {

struct PreparedCode {
  // What each plate's code carries (dates resolved), unless it is an identifier.
  CodeData data;
  std::string cage;  // with part: the unique identifier, the plate's text its serial
  std::string part;
  int rows = 0;          // 0: each plate's smallest square
  double module = 0.0;   // the module's side, in the job's unit
  double depth = 0.0;    // how deep each dot goes below the surface, in the job's unit
  double diameter = 0.0;  // each dot's diameter at the surface
  CodeTool tool = CodeTool::V90;
  CodePlace place = CodePlace::Right;
  // The dots as a drilling cycle (G81 ... G80): in the standard and LinuxCNC
  // profiles when -Z goes into the work. A cycle drills towards -Z, so with +Z
  // into the work, and in GRBL (no cycles), each dot is plain moves.
  bool cycle = false;
  int decimals = 4;  // of every position and depth the file prints: 4 in inches, 3 in mm

  [[nodiscard]] bool HasIdentifier() const { return !cage.empty(); }
};

}  // namespace serial_engraver
