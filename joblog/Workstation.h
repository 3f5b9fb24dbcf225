// Who wrote a job, where and when: the facts the log records beside the settings.
#pragma once

#include <chrono>
#include <string>

namespace serial_engraver::joblog {

// UTC in ISO 8601 to the second: "2026-05-04T13:02:11Z".
[[nodiscard]] std::string IsoUtcTime(std::chrono::system_clock::time_point when);

// The login name of the process's user ("" when unknown).
[[nodiscard]] std::string UserName();

// The machine's host name ("" when unknown).
[[nodiscard]] std::string HostName();

}  // namespace serial_engraver::joblog
