// The fixed number of digits, kept between runs of the window in the user's
// configuration folder (serial-engraver/settings.ini); 0 is off.
#pragma once

namespace serial_engraver {

// The saved width: 0 (off) or 2 to 15; anything else reads as off.
[[nodiscard]] int LoadFixedDigits();

void SaveFixedDigits(int digits);

}  // namespace serial_engraver
