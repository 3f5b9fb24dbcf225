// libcrypto, which takes the SHA-256 of a recorded program, is loaded when a
// program is first digested, not when the program starts: a job kept out of the
// log, or a run that only prints its version, never loads it. This program's
// calls to libcrypto go through stand-ins of the same names that load it on
// their first use.
#pragma once

#include <optional>
#include <string>

namespace serial_engraver::joblog {

// The file libcrypto is loaded from.
inline constexpr const char* kDigestLibraryFile = "libcrypto.so.3";

// Loads libcrypto if it is not loaded yet. Nothing when it is loaded; otherwise
// why it could not be, naming the file: "the SHA-256 library libcrypto.so.3
// could not be loaded (...)".
[[nodiscard]] std::optional<std::string> DigestLibraryProblem();

}  // namespace serial_engraver::joblog
