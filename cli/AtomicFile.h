// Replaces a file in one step: the whole content goes to a temporary file in the
// target's folder, is flushed to disk, and is then renamed over the target. On any
// failure the temporary file is removed and an existing target stays as it was, so
// a half-written program never sits where a controller could run it.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace serial_engraver {

// A failed write; the message names the path and the system's reason.
class FileWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Calls write_content with a stream into the temporary file, then commits it to
// target. A symbolic link is followed (the file it names is replaced and the link
// stays); a target that exists but is not a regular file (a device, a pipe) is refused. Throws FileWriteError when anything fails; exceptions thrown by
// write_content are passed on after the temporary file is removed.
void WriteFileAtomically(const std::filesystem::path& target,
                         const std::function<void(std::ostream&)>& write_content);

}  // namespace serial_engraver
