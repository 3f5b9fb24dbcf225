// What the window's option buttons, check box and lists offer, and the JobSettings
// fields each choice sets.
#pragma once

#include <array>
#include <string_view>

#include "generator/JobDefaults.h"
#include "generator/JobSettings.h"

namespace serial_engraver {

// Engraving depths (inches), in list order: ".001" to ".020".
inline constexpr std::array<std::string_view, 20> kDepthItems{
    ".001", ".002", ".003", ".004", ".005", ".006", ".007", ".008", ".009", ".010",
    ".011", ".012", ".013", ".014", ".015", ".016", ".017", ".018", ".019", ".020"};

// Safe Z travel distances (inches), in list order.
inline constexpr std::array<std::string_view, 7> kSafeZItems{".025", ".050", ".075", ".100",
                                                             ".250", ".500", "1.000"};

// Feed rates (inches per minute), in list order: ".5", then 1 to 30.
inline constexpr std::array<std::string_view, 31> kFeedRateItems{
    ".5", "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13", "14", "15",
    "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30"};

// Sets the orientation (1 to 8); throws std::out_of_range for any other number.
void ApplyOrientation(JobSettings& settings, int orientation);

// Sets which sign of Z moves into the work.
void ApplyZDirection(JobSettings& settings, ZDirection direction);

// The arc-code check box: clear writes clockwise arcs with G2, ticked with G3.
void ApplyArcCodes(JobSettings& settings, bool swapped);

}  // namespace serial_engraver
