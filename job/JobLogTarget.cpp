#include "job/JobLogTarget.h"

#include <array>
#include <string>
#include <string_view>
#include <system_error>

#include "joblog/ServerAddress.h"
#include "rules/OutputTarget.h"

namespace serial_engraver::job {
namespace {

namespace fs = std::filesystem;

// The log's file with every link followed, in its folders as in its own name:
// SQLite names its side files after this path, not after the name it was given.
fs::path ResolvedLog(const fs::path& log) {
  std::error_code error;
  const fs::path absolute = fs::absolute(log, error);
  if (error) {
    return log;
  }
  const fs::path resolved = fs::weakly_canonical(absolute, error);
  return error ? absolute.lexically_normal() : resolved;
}

}  // namespace

std::vector<fs::path> JobLogFiles(const fs::path& log) {
  constexpr std::array<std::string_view, 3> kSideFiles{"-wal", "-shm", "-journal"};
  std::vector<fs::path> files;
  const fs::path resolved = ResolvedLog(log);
  files.push_back(resolved);
  for (const std::string_view suffix : kSideFiles) {
    files.emplace_back(resolved.string() + std::string(suffix));
  }
  // An older SQLite named them after the name as given: those are guarded too.
  if (log.string() != resolved.string()) {
    for (const std::string_view suffix : kSideFiles) {
      files.emplace_back(log.string() + std::string(suffix));
    }
  }
  return files;
}

bool IsJobLogFile(const fs::path& target, const fs::path& log) {
  // A registry on a server has no file here to overwrite.
  if (target.empty() || log.empty() || joblog::IsServerAddress(log.native())) {
    return false;
  }
  for (const fs::path& file : JobLogFiles(log)) {
    if (SameOutputTarget(target, file)) {
      return true;
    }
  }
  return false;
}

}  // namespace serial_engraver::job
