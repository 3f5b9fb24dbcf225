// A product sent to a stream (standard output) instead of a file: there is no
// temporary file to fall back on, so the failure is reported with the system's
// reason when the stream's buffer kept one.
#pragma once

#include <functional>
#include <optional>
#include <ostream>

#include "job/AtomicFile.h"

namespace serial_engraver::job {

// Writes through write and flushes; the failure when the stream took not all of it.
[[nodiscard]] std::optional<WriteFailure> WriteToStream(
    std::ostream& out, const std::function<void(std::ostream&)>& write);

}  // namespace serial_engraver::job
