// What a job is before the operator changes anything: the window's entries as it
// opens, the command line's values for options not given, and what --help says.
// One set of constants, so the front ends cannot drift apart.
#pragma once

#include <string_view>

#include "generator/ControllerProfile.h"

namespace serial_engraver {

// Which sign of Z moves into the work.
enum class ZDirection { Plus, Minus };

// The unit every length of a job is typed, printed and logged in: inches (G20,
// the program's own unit) or millimetres (G21).
enum class Units { Inch, Millimetre };

// Which arc code turns clockwise seen from +Z: G2 as usual, or G3 for machines
// wired the other way (the window's check box).
enum class ArcSense { Standard, Swapped };

// How the tool leaves a position the program does not know (the program's start, and
// every stop, after which the operator may have jogged it anywhere) before it moves
// over X and Y: up to the top of the machine's Z travel (machine Z0, where homing
// leaves it: "G90 G53 G0 Z0", or "G91 G28 Z0" in the standard profile), or, for a
// machine without homing, up (or down) to the safe Z alone.
enum class Retract { MachineTop, SafeZ };

inline constexpr std::string_view kDefaultPlateCount = "10";
inline constexpr std::string_view kDefaultTextHeight = ".124";  // inches
inline constexpr std::string_view kDefaultDepth = ".002";       // inches, a depth list item
inline constexpr std::string_view kDefaultSafeZ = ".050";       // inches, a safe Z list item
inline constexpr std::string_view kDefaultFeedRate = "10";      // inches per minute, a list item
inline constexpr std::string_view kDefaultDwell = "2";        // seconds after the spindle starts
inline constexpr int kDefaultOrientation = 2;                   // x+ y-
inline constexpr ZDirection kDefaultZDirection = ZDirection::Plus;
inline constexpr ArcSense kDefaultArcSense = ArcSense::Standard;
inline constexpr ControllerProfile kDefaultController = ControllerProfile::Standard;
inline constexpr Units kDefaultUnits = Units::Inch;
inline constexpr Retract kDefaultRetract = Retract::MachineTop;

// The defaults of the entries whose values depend on the unit. In millimetres:
// 3 mm digits (.124 in is 3.15 mm), 0.05 mm deep (.002 in is 0.0508 mm), 1.5 mm
// safe Z (.050 in is 1.27 mm; the step above, never below) and 250 mm/min
// (10 in/min is 254 mm/min).
struct UnitDefaults {
  std::string_view text_height;
  std::string_view depth;
  std::string_view safe_z;
  std::string_view feed_rate;
};
inline constexpr UnitDefaults kInchDefaults{kDefaultTextHeight, kDefaultDepth, kDefaultSafeZ,
                                            kDefaultFeedRate};
inline constexpr UnitDefaults kMillimetreDefaults{"3", "0.05", "1.5", "250"};

[[nodiscard]] constexpr const UnitDefaults& DefaultsFor(Units units) {
  return units == Units::Millimetre ? kMillimetreDefaults : kInchDefaults;
}

// "in" or "mm": the unit as a picture, a caption or the log names it.
[[nodiscard]] constexpr std::string_view UnitSymbol(Units units) {
  return units == Units::Millimetre ? "mm" : "in";
}

// "G20" or "G21": the word that puts the controller in the job's unit.
[[nodiscard]] constexpr std::string_view UnitsWord(Units units) {
  return units == Units::Millimetre ? "G21" : "G20";
}

// The Z direction a job takes when the operator has not chosen one for its profile.
// LinuxCNC and GRBL machines follow the usual convention that +Z moves away from
// the work (Z0 on the plate's top), so into the work is -Z there; the standard
// profile keeps the program's own default.
[[nodiscard]] constexpr ZDirection DefaultZDirectionFor(ControllerProfile profile) {
  return profile == ControllerProfile::Standard ? kDefaultZDirection : ZDirection::Minus;
}

// "+Z" or "-Z": the direction's axis as the operator reads it.
[[nodiscard]] constexpr std::string_view ZSignText(ZDirection direction) {
  return direction == ZDirection::Plus ? "+Z" : "-Z";
}

// True when the direction goes against the profile's convention: allowed (such
// machines exist), but stated where the operator looks. The standard profile's
// machines have no one convention.
[[nodiscard]] constexpr bool IsUnusualZDirection(ControllerProfile profile, ZDirection direction) {
  return profile != ControllerProfile::Standard && direction != DefaultZDirectionFor(profile);
}

}  // namespace serial_engraver
