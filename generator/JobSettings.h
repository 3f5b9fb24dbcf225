// One job's entries: what the operator chose for one press of START, before any
// rule is applied. PrepareJob turns them into the job the writers spell out.
//
// Lengths are in the job's unit (inches unless `units` says millimetres), the feed
// rate in that unit per minute. The texts are kept as typed
// or as the list item reads: the file prints them as they stand.
//
// The window's entries carry the object names operators' scripts and the tests
// know (StartingNumber, NumberofPlates, Txtheight, ...): ui/ObjectNames.h maps
// those names to these fields.
#pragma once

#include <string>
#include <vector>

#include "generator/CodeSettings.h"
#include "generator/ControllerProfile.h"
#include "generator/FixtureEntries.h"
#include "generator/JobDefaults.h"
#include "serial/SerialFormat.h"

namespace serial_engraver {

struct JobSettings {
  std::string starting_number;                  // digits only; leading zeros allowed
  std::string plate_count{kDefaultPlateCount};  // digits only
  std::string text_height{kDefaultTextHeight};  // digits with one or more full stops
  std::string depth{kDefaultDepth};             // a Depth list item
  std::string safe_z{kDefaultSafeZ};            // a Zsafe list item
  std::string feed_rate{kDefaultFeedRate};      // a Feedrate list item

  int orientation = kDefaultOrientation;  // 1 to 8, a row of kOrientationTable
  ZDirection zdirection = kDefaultZDirection;
  ArcSense arcs = kDefaultArcSense;
  ControllerProfile controller = kDefaultController;
  Units units = kDefaultUnits;
  Retract retract = kDefaultRetract;

  // The standard profile's file as it was first written, byte for byte: no modes
  // stated, the tool into the work at rapid in the sub-programs, and one rapid in X,
  // Y and Z together back to X0 Y0 at every stop. The command line's --classic
  // only; it goes with none of the options that file cannot carry.
  bool classic = false;

  // Fixed number of digits: 0 (off) engraves numbers as their value; 2 to 15 pads
  // every number with leading zeros to that width ("42" with 6 is "000042").
  int digits = 0;

  // What each plate engraves: a template of literal characters and fields
  // (serial/SerialFormat.h). The default, "{N}", engraves the number alone.
  std::string serial_format{kDefaultSerialFormat};

  // Texts handed over by the shop's systems (generator/SerialList.h), engraved in
  // this order, one a part: when not empty they are the job's texts and its count,
  // and the starting number, count, fixed digits and format are not used.
  std::vector<std::string> serial_list;

  // The day the format's date fields are dated, "YYYY-MM-DD"; empty: today in the
  // computer's time zone, taken once for the whole job (its program and picture).
  std::string job_date;

  // The spindle: empty (off, the default) writes no spindle words; otherwise its
  // speed in revolutions per minute, whole digits, started (M3 S...) and waited for
  // (dwell_seconds) before the first cut of every plate and stopped (M5) before
  // every stop and at the end. The standard profile writes no spindle words: its
  // controllers read the dwell's P word as seconds or as milliseconds by their setup.
  std::string spindle_rpm;
  std::string dwell_seconds{kDefaultDwell};  // digits, at most one "."

  // The load position where the tool waits at every stop: all three empty (off, the
  // default) leave it over X0 Y0 at the safe height. Otherwise plain decimal texts in
  // the job's unit: X and Y (either may start with "-") and Z, the height above the work's
  // surface (Z0), away from the work whatever the Z direction: at least the safe Z.
  std::string park_x;
  std::string park_y;
  std::string park_z;

  // The Data Matrix beside the text (off by default), and the marking rules the
  // job must meet (none by default).
  CodeSettings code;
  MarkingRules rules = MarkingRules::None;
  // Many parts per setup: the slots of a fixture, filled a load at a time with one
  // stop per load. The default is one part at X0 Y0, one stop per part.
  FixtureEntries fixture;
};

}  // namespace serial_engraver
