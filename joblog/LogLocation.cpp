/*
 * Works out the default job log path through an Environment callable rather than calling getenv
 * itself. An absolute XDG_DATA_HOME wins, then HOME, then this user's home folder from the
 * password database.
 */
#include "joblog/LogLocation.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace serial_engraver::joblog {

std::optional<std::string> ProcessEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

std::filesystem::path DefaultLogPath(const Environment& environment) {
  const std::filesystem::path tail = std::filesystem::path("serial-engraver") / "jobs.sqlite";
  // The XDG rules say a relative value is invalid and to be ignored.
  if (const auto data = environment("XDG_DATA_HOME");
      data && std::filesystem::path(*data).is_absolute()) {
    return std::filesystem::path(*data) / tail;
  }
  std::optional<std::string> home = environment("HOME");
  if (!home || home->empty()) {
    // An unset or empty HOME falls back to the passwd entry of the real user id.
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
      home = user->pw_dir;
    }
  }
  if (!home || home->empty()) {
    return {};
  }
  // With HOME set to /home/op, this gives /home/op/.local/share/serial-engraver/jobs.sqlite.
  return std::filesystem::path(*home) / ".local" / "share" / tail;
}

}  // namespace serial_engraver::joblog
