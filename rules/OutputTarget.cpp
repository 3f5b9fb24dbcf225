#include "rules/OutputTarget.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace serial_engraver {
namespace {

namespace fs = std::filesystem;

// The kernel gives up after 40 links in one path; so does this walk.
constexpr int kMaxLinks = 40;

[[nodiscard]] fs::path FolderOf(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : ".";
}

[[nodiscard]] TargetProblem FromError(int error) {
  switch (error) {
    case ENAMETOOLONG:
      return TargetProblem::PathTooLong;
    case ENOENT:
      return TargetProblem::FolderMissing;
    case ENOTDIR:
      return TargetProblem::FolderIsAFile;
    case ELOOP:
      return TargetProblem::LinkLoop;
    case EROFS:
      return TargetProblem::ReadOnlyFileSystem;
    default:
      return TargetProblem::PermissionDenied;
  }
}

// The kernel's rule for shared folders (fs.protected_symlinks): in a sticky,
// world-writable folder a link is followed only when its owner is the folder's
// owner or the user who follows it.
[[nodiscard]] bool FollowingIsForbidden(const fs::path& link_folder, const struct stat& link) {
  struct stat folder {};
  if (::stat(link_folder.c_str(), &folder) != 0) {
    return false;
  }
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return shared && link.st_uid != folder.st_uid && link.st_uid != ::geteuid();
}

struct Walk {
  fs::path file;  // the last name reached: not a link, or a name that does not exist yet
  std::optional<TargetProblem> problem;
};

Walk FollowLinks(const fs::path& start) {
  fs::path current = start;
  for (int hops = 0;; ++hops) {
    struct stat link {};
    if (::lstat(current.c_str(), &link) != 0) {
      // A name that does not exist yet is the file to make; its folder is checked later.
      return {current, errno == ENOENT ? std::nullopt : std::optional(FromError(errno))};
    }
    if (!S_ISLNK(link.st_mode)) {
      return {current, std::nullopt};
    }
    if (hops == kMaxLinks) {
      return {current, TargetProblem::LinkLoop};
    }
    const fs::path folder = FolderOf(current);
    if (FollowingIsForbidden(folder, link)) {
      return {current, TargetProblem::UnsafeLink};
    }
    std::error_code error;
    const fs::path named = fs::read_symlink(current, error);
    if (error) {
      return {current, FromError(error.value())};
    }
    current = named.is_absolute() ? named : folder / named;
  }
}

}  // namespace

fs::path ResolveOutputTarget(const fs::path& path) { return FollowLinks(path).file; }

std::optional<TargetProblem> CheckOutputTarget(const fs::path& path) {
  if (path.empty() || path.filename().empty()) {
    return TargetProblem::NoFileName;
  }
  const Walk walk = FollowLinks(path);
  if (walk.problem) {
    return walk.problem;
  }
  struct stat found {};
  if (::stat(walk.file.c_str(), &found) == 0) {
    if (S_ISDIR(found.st_mode)) {
      return TargetProblem::IsAFolder;
    }
    if (!S_ISREG(found.st_mode)) {
      return TargetProblem::SpecialFile;
    }
  } else if (errno != ENOENT) {
    return FromError(errno);
  } else if (walk.file.filename().empty()) {
    return TargetProblem::NoFileName;  // a link to "missing/"
  }
  const fs::path folder = FolderOf(walk.file);
  if (::stat(folder.c_str(), &found) != 0) {
    return FromError(errno);
  }
  if (!S_ISDIR(found.st_mode)) {
    return TargetProblem::FolderIsAFile;
  }
  // The effective user decides, as it does for the write itself; a read-only file
  // system refuses even the superuser.
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    return FromError(errno);
  }
  return std::nullopt;
}

bool SameOutputTarget(const fs::path& first, const fs::path& second) {
  const fs::path a = ResolveOutputTarget(first);
  const fs::path b = ResolveOutputTarget(second);
  struct stat sa {};
  struct stat sb {};
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0) {
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  }
  std::error_code error;
  const fs::path ca = fs::weakly_canonical(fs::absolute(a, error), error);
  const fs::path cb = fs::weakly_canonical(fs::absolute(b, error), error);
  return ca.lexically_normal() == cb.lexically_normal();
}

}  // namespace serial_engraver
