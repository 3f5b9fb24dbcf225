#include "joblog/Workstation.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>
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

namespace {

std::string LookUpUserName(uid_t user_id) {
  std::vector<char> buffer(16 * 1024);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(user_id, &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_name != nullptr) {
    return found->pw_name;
  }
  // No account entry: the number, which names the user as surely; $USER could
  // name anyone.
  return std::to_string(user_id);
}

}  // namespace

std::string UserName() {
  // Looked up once per user: a job names its user when it is taken and again
  // when it is written, and the account database is a file read each time.
  static std::mutex mutex;
  static std::optional<std::pair<uid_t, std::string>> known;
  const uid_t user_id = ::geteuid();
  const std::lock_guard lock(mutex);
  if (!known || known->first != user_id) {
    known.emplace(user_id, LookUpUserName(user_id));
  }
  return known->second;
}

std::string HostName() {
  std::array<char, 256> name{};
  if (::gethostname(name.data(), name.size() - 1) != 0) {
    return {};
  }
  return name.data();
}

}  // namespace serial_engraver::joblog
