#include "job/SetLogAside.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2, RENAME_NOREPLACE
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>
#include <string_view>

namespace serial_engraver::job {
namespace {

// The files SQLite keeps beside a log: what a write-ahead log or a rollback journal
// holds belongs to that log, and must never meet a new log of the same name.
constexpr std::array<std::string_view, 3> kCompanionSuffixes{"-wal", "-shm", "-journal"};

// Tries made before giving up: one a second would be needed to exhaust them.
constexpr int kMaxTries = 1000;

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  return std::filesystem::path(path.native() + std::string(suffix));
}

bool Exists(const std::filesystem::path& path) {
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

// Renames without ever replacing an existing target: 0, or the errno.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return 0;
  }
  if (errno != EINVAL && errno != ENOSYS) {
    return errno;
  }
  // A file system without the flag: a hard link fails on an existing name too.
  if (::link(from.c_str(), to.c_str()) != 0) {
    return errno;
  }
  if (::unlink(from.c_str()) != 0) {
    const int error = errno;
    (void)::unlink(to.c_str());
    return error;
  }
  return 0;
}

bool NameIsFree(const std::filesystem::path& aside) {
  if (Exists(aside)) {
    return false;
  }
  for (const std::string_view suffix : kCompanionSuffixes) {
    if (Exists(WithSuffix(aside, suffix))) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool CanSetAside(joblog::LogProblem problem) {
  return problem == joblog::LogProblem::Corrupt || problem == joblog::LogProblem::NotAJobLog;
}

std::filesystem::path AsideName(const std::filesystem::path& log,
                                std::chrono::system_clock::time_point when, int n) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&seconds, &local);
  std::array<char, 32> stamp{};
  const std::size_t length =
      std::strftime(stamp.data(), stamp.size(), ".damaged-%Y%m%d-%H%M%S", &local);
  std::string suffix(stamp.data(), length);
  if (n > 1) {
    suffix += "-" + std::to_string(n);
  }
  return WithSuffix(log, suffix);
}

SetAsideOutcome SetLogAside(const std::filesystem::path& log,
                            std::chrono::system_clock::time_point when) {
  if (!Exists(log)) {
    return SetAsideFailed{log, ENOENT};
  }
  for (int n = 1; n <= kMaxTries; ++n) {
    const std::filesystem::path aside = AsideName(log, when, n);
    if (!NameIsFree(aside)) {
      continue;
    }
    if (const int error = RenameNoReplace(log, aside); error == EEXIST) {
      continue;  // taken meanwhile
    } else if (error != 0) {
      return SetAsideFailed{log, error};
    }
    SetAside done{aside, {}};
    for (const std::string_view suffix : kCompanionSuffixes) {
      const std::filesystem::path companion = WithSuffix(log, suffix);
      if (!Exists(companion)) {
        continue;
      }
      const std::filesystem::path moved = WithSuffix(aside, suffix);
      if (const int error = RenameNoReplace(companion, moved); error != 0) {
        // A log must not lose its journal: all go back together.
        for (const std::filesystem::path& back : done.companions) {
          (void)RenameNoReplace(back, WithSuffix(log, back.native().substr(aside.native().size())));
        }
        (void)RenameNoReplace(aside, log);
        return SetAsideFailed{companion, error};
      }
      done.companions.push_back(moved);
    }
    return done;
  }
  return SetAsideFailed{log, EEXIST};
}

}  // namespace serial_engraver::job
