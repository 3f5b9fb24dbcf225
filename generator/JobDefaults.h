// What a job is before the operator changes anything: the window's entries as it
// opens, the command line's values for options not given, and what --help says.
// One set of constants, so the front ends cannot drift apart.
#pragma once

#include <string_view>

#include "generator/ControllerProfile.h"

namespace serial_engraver {

// Which sign of Z moves into the work.
enum class ZDirection { Plus, Minus };

// Which arc code turns clockwise seen from +Z: G2 as usual, or G3 for machines
// wired the other way (the window's check box).
enum class ArcSense { Standard, Swapped };

inline constexpr std::string_view kDefaultPlateCount = "10";
inline constexpr std::string_view kDefaultTextHeight = ".124";  // inches
inline constexpr std::string_view kDefaultDepth = ".002";       // inches, a depth list item
inline constexpr std::string_view kDefaultSafeZ = ".050";       // inches, a safe Z list item
inline constexpr std::string_view kDefaultFeedRate = "10";      // inches per minute, a list item
inline constexpr int kDefaultOrientation = 2;                   // x+ y-
inline constexpr ZDirection kDefaultZDirection = ZDirection::Plus;
inline constexpr ArcSense kDefaultArcSense = ArcSense::Standard;
inline constexpr ControllerProfile kDefaultController = ControllerProfile::Standard;

}  // namespace serial_engraver
