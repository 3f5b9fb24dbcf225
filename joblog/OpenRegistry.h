// Opens the serial registry a --log value (or the window's Job Log Location)
// names: a PostgreSQL connection URI ("postgresql://user@host/database") opens
// the shared registry on that server, anything else the job log file at that
// path. Never the one for the other: a server that cannot be reached is an
// error, not a reason to fall back to a file.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>

#include "joblog/BusyWait.h"
#include "joblog/Registry.h"

namespace serial_engraver::joblog {

[[nodiscard]] LogResult<std::unique_ptr<Registry>> OpenRegistry(
    const std::filesystem::path& where, Creation creation, std::stop_token stop = {},
    std::function<void()> waiting = {},
    std::chrono::milliseconds wait_limit = kBusyTimeout);

// How messages name the registry: the file's path, or the server without its
// password ("the registry on shop@db:5432/serials").
[[nodiscard]] std::string RegistryName(const std::filesystem::path& where);

}  // namespace serial_engraver::joblog
