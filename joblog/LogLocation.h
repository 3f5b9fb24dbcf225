// Where the job log lives unless the operator names another file:
// $XDG_DATA_HOME/serial-engraver/jobs.sqlite, or ~/.local/share/serial-engraver/
// jobs.sqlite when XDG_DATA_HOME is unset, empty or not an absolute path.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace serial_engraver::joblog {

// Reads one environment variable; nothing when it is not set.
using Environment = std::function<std::optional<std::string>(const char* name)>;

// The process's own environment.
[[nodiscard]] std::optional<std::string> ProcessEnvironment(const char* name);

// The default log file; empty when neither XDG_DATA_HOME nor a home folder is known.
[[nodiscard]] std::filesystem::path DefaultLogPath(
    const Environment& environment = ProcessEnvironment);

}  // namespace serial_engraver::joblog
