// What the window's option buttons, check box and lists offer, and the JobSettings
// fields each choice sets.
#pragma once

#include <array>
#include <span>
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

// The same lists for a job in millimetres (feed in millimetres per minute), over
// about the same ranges as the inch lists, in round metric steps.
// Depths: "0.02" to "0.50" by 0.01 (.001 in is 0.0254 mm, .020 in 0.508 mm).
inline constexpr std::array<std::string_view, 49> kDepthItemsMm{
    "0.02", "0.03", "0.04", "0.05", "0.06", "0.07", "0.08", "0.09", "0.10", "0.11",
    "0.12", "0.13", "0.14", "0.15", "0.16", "0.17", "0.18", "0.19", "0.20", "0.21",
    "0.22", "0.23", "0.24", "0.25", "0.26", "0.27", "0.28", "0.29", "0.30", "0.31",
    "0.32", "0.33", "0.34", "0.35", "0.36", "0.37", "0.38", "0.39", "0.40", "0.41",
    "0.42", "0.43", "0.44", "0.45", "0.46", "0.47", "0.48", "0.49", "0.50"};

// Safe Z travel distances (mm): 0.5 to 25 (.025 in is 0.635 mm, 1 in 25.4 mm).
inline constexpr std::array<std::string_view, 10> kSafeZItemsMm{"0.5", "1", "1.5", "2",  "2.5",
                                                                "3",   "5", "10",  "15", "25"};

// Feed rates (mm per minute): 10 to 800 (.5 in/min is 12.7 mm/min, 30 in/min 762).
inline constexpr std::array<std::string_view, 25> kFeedRateItemsMm{
    "10",  "15",  "20",  "25",  "30",  "40",  "50",  "60",  "70",  "80",  "90",  "100", "125",
    "150", "175", "200", "250", "300", "350", "400", "450", "500", "600", "700", "800"};

// The list a job in `units` picks each entry from.
[[nodiscard]] std::span<const std::string_view> DepthItems(Units units);
[[nodiscard]] std::span<const std::string_view> SafeZItems(Units units);
[[nodiscard]] std::span<const std::string_view> FeedRateItems(Units units);

// Sets the unit of the job and puts its text height, depth, safe Z and feed rate
// back to that unit's defaults (JobDefaults.h): a length typed for the other unit
// would cut 25.4 times too deep or too shallow. The load position is cleared for
// the same reason.
void ApplyUnits(JobSettings& settings, Units units);

// Sets the orientation (1 to 8); throws std::out_of_range for any other number.
void ApplyOrientation(JobSettings& settings, int orientation);

// Sets which sign of Z moves into the work.
void ApplyZDirection(JobSettings& settings, ZDirection direction);

// The arc-code check box: clear writes clockwise arcs with G2, ticked with G3.
void ApplyArcCodes(JobSettings& settings, bool swapped);

}  // namespace serial_engraver
