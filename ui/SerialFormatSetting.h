// The serial format, kept between runs of the window in the user's configuration
// folder (serial-engraver/settings.ini). "{N}", the number alone, by default.
#pragma once

#include <string>

namespace serial_engraver {

// The saved template; "{N}" when none was saved or the saved text is not a
// template the command line's --format would take.
[[nodiscard]] std::string LoadSerialFormat();

void SaveSerialFormat(const std::string& format);

}  // namespace serial_engraver
