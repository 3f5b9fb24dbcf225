// What the machine options of a job may hold: the spindle's speed, the dwell after
// it starts and the load position. The command line (--spindle, --dwell, --park)
// and the window's dialogs accept exactly the texts these accept.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace serial_engraver {

// Spindle speeds, revolutions per minute.
inline constexpr int kMinSpindleRpm = 1;
inline constexpr int kMaxSpindleRpm = 99999;

// The longest dwell, seconds: enough for any spindle to come up to speed; a longer
// one is a slip of the keyboard, and leaves the operator wondering whether the
// machine has stopped.
inline constexpr int kMaxDwellSeconds = 60;

// The longest number a load position or a dwell takes, sign and decimal point included.
inline constexpr std::size_t kMaxMachineNumber = 10;

// The speed as the file prints it ("06" is "6"): digits only, no more of them than
// kMaxSpindleRpm has, from kMinSpindleRpm to kMaxSpindleRpm; nothing otherwise.
[[nodiscard]] std::optional<std::string> SpindleSpeedValue(std::string_view text);

// "1.5", ".5", "2.", and with `signed_ok` "-3": digits with at most one decimal
// point, at most kMaxMachineNumber characters. The controllers read every such
// text as the number it looks like.
[[nodiscard]] bool IsMachineNumber(std::string_view text, bool signed_ok);

// The dwell in seconds as the file prints it (G4 P): a machine number without a
// sign, at most kMaxDwellSeconds.
[[nodiscard]] std::optional<std::string> DwellSecondsValue(std::string_view text);

}  // namespace serial_engraver
