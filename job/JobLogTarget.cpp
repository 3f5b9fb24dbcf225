#include "job/JobLogTarget.h"

#include <array>
#include <string_view>

#include "joblog/ServerAddress.h"
#include "rules/OutputTarget.h"

namespace serial_engraver::job {

bool IsJobLogFile(const std::filesystem::path& target, const std::filesystem::path& log) {
  // A registry on a server has no file here to overwrite.
  if (target.empty() || log.empty() || joblog::IsServerAddress(log.native())) {
    return false;
  }
  constexpr std::array<std::string_view, 4> kSuffixes{"", "-wal", "-shm", "-journal"};
  for (const std::string_view suffix : kSuffixes) {
    if (SameOutputTarget(target, log.string() + std::string(suffix))) {
      return true;
    }
  }
  return false;
}

}  // namespace serial_engraver::job
