// A job ready to be written: every rule of START applied once, every dimension
// derived once. The layout and every controller profile's writer read it; none of
// them computes or parses a dimension again.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "generator/Fixture.h"
#include "generator/JobSettings.h"
#include "generator/MachineOptions.h"
#include "generator/OrientationTable.h"
#include "generator/PreparedCode.h"
#include "serial/CalendarDate.h"
#include "serial/SerialTexts.h"

namespace serial_engraver {

// A length (in the job's unit) both as a value and as the exact text the file prints.
struct Dimension {
  double value = 0.0;
  std::string text;
};

struct PreparedJob {
  // The operator's texts that the file prints as they stand.
  std::string safe_z;     // a Zsafe list item, such as ".050"
  std::string feed_rate;  // a Feedrate list item, such as "10"
  // The text height as typed (at least the unit's smallest).
  std::string text_height;
  // The text height actually engraved, 4 Q rounded to 4 decimals (3 in mm): what the window
  // puts back into its Text Height box at START ("0.124").
  std::string used_height;

  Dimension quarter;  // Q: the quarter height, also every arc's radius
  Dimension half;     // 2 Q
  Dimension full;     // 4 Q: one digit's height, and the step between digit centres
  Dimension plunge;   // depth + safe distance: from the safe height into the work
  // lead[L]: from the centre of a text of L characters (1 to 24) to its first
  // character, (L - 1) * 2 Q; lead[0] is unused.
  std::array<Dimension, kMaxSerialLength + 1> lead;

  std::uint64_t first_number = 0;  // the number on plate 1; below 10^15
  int digits = 0;                  // 0: numbers as their value; 2 to 15: padded to that width
  int plate_count = 0;             // 0 to 32766
  // The texts engraved: the serial format with the date of START, and the width.
  SerialTexts serials{SerialFormat(), 0};
  // A listed job's texts (JobSettings::serial_list), shared by the copies made for
  // one plate; plate 1 engraves (*listed)[listed_offset]. Null for a counted job.
  std::shared_ptr<const std::vector<std::string>> listed;
  std::size_t listed_offset = 0;
  // The day the format's and the code's date fields were dated with.
  CalendarDate date;
  // The characters other than digits that some plate engraves, each once, in
  // rising order; empty for a format of digits only.
  std::string characters;

  Orientation orientation = kOrientationTable[1];  // orientation 2, the default
  ZDirection zdirection = ZDirection::Plus;
  ArcSense arcs = ArcSense::Standard;
  ControllerProfile controller = ControllerProfile::Standard;
  // The unit, the travel from an unknown position, the spindle and the load position.
  MachineOptions machine;
  // The slots the parts go to, a load at a time: one at X0 Y0 without a fixture.
  Fixture fixture;
  // The Data Matrix beside each plate's text (PrepareCode); nothing without one.
  std::optional<PreparedCode> code;

  // The number engraved on the plate in place `plate` (1 for the first plate).
  [[nodiscard]] std::uint64_t PlateNumber(int plate) const {
    return first_number + static_cast<std::uint64_t>(plate - 1);
  }

  [[nodiscard]] bool IsListed() const { return listed != nullptr; }

  // The text engraved on the plate in place `plate` (1 for the first plate).
  [[nodiscard]] std::string PlateText(int plate) const {
    return listed ? (*listed)[listed_offset + static_cast<std::size_t>(plate - 1)]
                  : serials.Text(PlateNumber(plate));
  }

  // Makes the plate in place `plate` the first: the job of that plate onwards.
  void StartAt(int plate) {
    first_number = PlateNumber(plate);
    listed_offset += static_cast<std::size_t>(plate - 1);
  }
};

}  // namespace serial_engraver
