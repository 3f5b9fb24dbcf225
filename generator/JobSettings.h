// One job's settings: everything one press of START needs to write a program file.
//
// Lengths are inches, the feed rate inches per minute. Setting texts (typed numbers
// and list items) go into the program exactly as they stand; the derived texts are
// produced by DeriveDimensions through NumberText.
#pragma once

#include <string>

namespace serial_engraver {

struct JobSettings {
  // The operator's entries, as texts.
  std::string startingnumber;       // digits only; leading zeros allowed
  std::string platecount = "10";    // digits only
  std::string textheight = ".124";  // digits with one or more full stops
  std::string depth = ".002";       // a Depth list item
  std::string zsafe = ".050";       // a Zsafe list item
  std::string feedrate = "10";      // a Feedrate list item

  // Set by the orientation option (ApplyOrientation).
  int orientation = 2;
  std::string readaxis = "Y";
  std::string leadsign = "+";
  std::string stepsign = "-";

  // Set by the Z-direction option (ApplyZDirection).
  std::string safesign = "-";
  std::string plungesign = "+";
  std::string retractsign = "-";

  // Set by the arc-code check box (ApplyArcCodes).
  std::string arccode = "2";
  std::string otherarccode = "3";

  std::string completefilelocation;

  // Derived by DeriveDimensions at every START.
  std::string quarterheight;
  std::string halfheight;
  std::string fullheight;
  std::string plungedistance;
};

}  // namespace serial_engraver
