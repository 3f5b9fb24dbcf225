#include "joblog/Workstation.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <string>
#include <ctime>

namespace serial_engraver::joblog {

std::string IsoUtcTime(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  std::array<char, 32> text{};
  // Only digits and fixed characters: the locale plays no part.
  const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%SZ", &utc);
  return std::string(text.data(), length);
}

std::string UserName() {
  // Looked up once: a job names its user when it is taken and again when it is
  // written, and the account database is a file read each time. The program
  // never changes its user.
  static const std::string name = [] {
    const uid_t user_id = ::geteuid();
    if (const passwd* user = ::getpwuid(user_id); user != nullptr && user->pw_name != nullptr) {
      return std::string(user->pw_name);
    }
    // No account entry: the number, which names the user as surely; $USER could
    // name anyone.
    return std::to_string(user_id);
  }();
  return name;
}

std::string HostName() {
  std::array<char, 256> name{};
  if (::gethostname(name.data(), name.size() - 1) != 0) {
    return {};
  }
  return name.data();
}

}  // namespace serial_engraver::joblog
