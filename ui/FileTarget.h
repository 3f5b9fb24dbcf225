// What the window checks before it replaces a file in one step (a finished file
// renamed over the old one).
#pragma once

#include <QString>

namespace serial_engraver {

// True when something other than a regular file or a folder is at path (after
// following symbolic links): a device, a pipe or a socket. Renaming a finished file
// over it would replace it with a plain file, so it is never written.
[[nodiscard]] bool IsSpecialFile(const QString& path);

}  // namespace serial_engraver
