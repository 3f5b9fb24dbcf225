// Copies a station's job log file into the shared registry on a server, when a
// shop moves its stations onto one registry: every job of the file, oldest first,
// with its record as the station kept it. The file is only read, never changed.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <variant>

#include "joblog/LogError.h"
#include "joblog/LogImport.h"

namespace serial_engraver::job {

// Why an import is not attempted.
enum class ImportRefusal {
  LogIsNotAServer,   // the registry to copy into is a file on this computer
  SourceIsAServer,   // the log to copy from is a server, not a station's file
};

// The log could not be read or the registry used (LogError), the import was not
// attempted (ImportRefusal), or the registry's answer: copied, or refused for its
// clashes with nothing copied.
using ImportOutcome = std::variant<joblog::LogError, ImportRefusal, joblog::ImportReport>;

// registry: the server's URI (--log); file: the station's job log file. With
// allow_repeat, jobs whose texts other jobs hold are copied as agreed repeats.
// `waiting` is called once when the registry's lock has kept the import waiting
// for a second (joblog/BusyWait.h's limits).
[[nodiscard]] ImportOutcome ImportLog(const std::optional<std::filesystem::path>& registry,
                                      const std::filesystem::path& file, bool allow_repeat,
                                      std::function<void()> waiting = {});

}  // namespace serial_engraver::job
