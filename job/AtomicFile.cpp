#include "job/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <random>
#include <string_view>
#include <system_error>

#include "job/DescriptorBuffer.h"

namespace serial_engraver {
namespace {

namespace fs = std::filesystem;

fs::path FolderOf(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : ".";
}

// Random letters and digits that make a temporary name unique in its folder.
std::string RandomSuffix() {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  std::string suffix;
  for (int i = 0; i < 6; ++i) {
    suffix += kLetters[pick(generator)];
  }
  return suffix;
}

// ".NAME.XXXXXX", the target's name cut (at a character boundary) so that the
// whole fits the folder's limit: every name the file system accepts can be written.
std::string TemporaryName(int folder_fd, const std::string& target_name) {
  long limit = ::fpathconf(folder_fd, _PC_NAME_MAX);
  if (limit <= 0) {
    limit = 255;
  }
  const std::size_t room =
      static_cast<std::size_t>(limit) > 8 ? static_cast<std::size_t>(limit) - 8 : 0;
  std::size_t cut = std::min(room, target_name.size());
  while (cut > 0 && cut < target_name.size() &&
         (static_cast<unsigned char>(target_name[cut]) & 0xc0U) == 0x80U) {
    --cut;
  }
  return "." + target_name.substr(0, cut) + "." + RandomSuffix();
}

// Linking an unnamed file needs /proc/self/fd, or the right to link any open file.
bool CanLinkUnnamedFiles() { return ::access("/proc/self/fd", X_OK) == 0 || ::geteuid() == 0; }

constexpr int kNameAttempts = 100;

}  // namespace

PendingFile::PendingFile(const fs::path& target,
                         const std::function<void(std::ostream&)>& write_content,
                         TemporaryKind kind, const ReadBack& read_back)
    : given_path_(target) {
  try {
    Prepare(write_content, kind, read_back);
  } catch (...) {
    Discard();
    throw;
  }
}

void PendingFile::Prepare(const std::function<void(std::ostream&)>& write_content,
                          TemporaryKind kind, const ReadBack& read_back) {
  if (const std::optional<TargetProblem> problem = CheckOutputTarget(given_path_)) {
    throw FileWriteError(
        {given_path_, problem, FolderOf(ResolveOutputTarget(given_path_)), 0, false});
  }
  target_ = ResolveOutputTarget(given_path_);
  folder_fd_ = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd_ < 0) {
    Fail(errno);
  }
  OpenTemporary(kind);

  // The reader follows the writer on a thread of its own, and goes on while the
  // file is flushed to disk (the flush waits for the disk, the reading for the
  // processor). It has ended before the file is closed, whatever happens here.
  WriteProgress progress;
  std::future<int> reading;
  if (read_back) {
    try {
      reading = std::async(std::launch::async, read_back, temporary_fd_, std::ref(progress));
    } catch (const std::system_error&) {
      // No thread to be had: read after the flush.
    }
  }
  struct EndReading {
    WriteProgress& progress;
    std::future<int>& reading;
    ~EndReading() {
      progress.Ended();
      if (reading.valid()) {
        reading.wait();
      }
    }
  } end_reading{progress, reading};

  WriteContent(write_content, progress);
  progress.Ended();

  // An existing file keeps its owner, group and permissions; no set-ID or sticky
  // bit is carried onto a new program. A new file gets what the umask allows.
  struct stat existing {};
  mode_t mode = 0;
  if (::stat(target_.c_str(), &existing) == 0) {
    mode = existing.st_mode & 0777;
    if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) {
      // Only the superuser may give the file away; others may still keep the group.
      if (::fchown(temporary_fd_, existing.st_uid, existing.st_gid) != 0) {
        [[maybe_unused]] const int ignored =
            ::fchown(temporary_fd_, static_cast<uid_t>(-1), existing.st_gid);
      }
    }
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(temporary_fd_, mode) != 0) {
    Fail(errno);
  }
  const int flushed = ::fsync(temporary_fd_) == 0 ? 0 : errno;
  int read = 0;
  if (reading.valid()) {
    read = reading.get();
  } else if (read_back) {
    read = read_back(temporary_fd_, progress);
  }
  if (flushed != 0) {
    Fail(flushed);
  }
  if (read != 0) {
    Fail(read);
  }
}

void PendingFile::WriteContent(const std::function<void(std::ostream&)>& write_content,
                               WriteProgress& progress) {
  DescriptorBuffer buffer(temporary_fd_, &progress);
  std::ostream stream(&buffer);
  try {
    write_content(stream);
  } catch (const std::ios_base::failure&) {
    // Reported below with the system's reason.
  }
  stream.flush();
  if (buffer.error() != 0) {
    Fail(buffer.error());
  }
  if (!stream) {
    Fail(0);
  }
}

void PendingFile::OpenTemporary(TemporaryKind kind) {
  if (kind == TemporaryKind::Unnamed && CanLinkUnnamedFiles()) {
    // Open for reading too: the new file may be read back while it is flushed.
    temporary_fd_ = ::openat(folder_fd_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (temporary_fd_ >= 0) {
      return;
    }
    // Older kernels and some file systems have no unnamed files: use a named one.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      Fail(errno);
    }
  }
  for (int attempt = 0; attempt < kNameAttempts && temporary_fd_ < 0; ++attempt) {
    temporary_name_ = TemporaryName(folder_fd_, target_.filename().string());
    cleanup_ = {folder_fd_, temporary_name_.c_str()};
    RemoveOnSignal(&cleanup_);
    temporary_fd_ = ::openat(folder_fd_, temporary_name_.c_str(),
                             O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
    if (temporary_fd_ < 0) {
      const int error = errno;
      ReleaseOnSignal(&cleanup_);
      temporary_name_.clear();
      if (error != EEXIST) {
        Fail(error);
      }
    }
  }
  if (temporary_fd_ < 0) {
    Fail(EEXIST);
  }
}

// Gives the unnamed file a temporary name in its folder; rename cannot take an
// unnamed file, and link cannot replace a file.
bool PendingFile::LinkUnderTemporaryName() {
  const std::string descriptor = "/proc/self/fd/" + std::to_string(temporary_fd_);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    temporary_name_ = TemporaryName(folder_fd_, target_.filename().string());
    cleanup_ = {folder_fd_, temporary_name_.c_str()};
    RemoveOnSignal(&cleanup_);
    if (::linkat(AT_FDCWD, descriptor.c_str(), folder_fd_, temporary_name_.c_str(),
                 AT_SYMLINK_FOLLOW) == 0 ||
        ::linkat(temporary_fd_, "", folder_fd_, temporary_name_.c_str(), AT_EMPTY_PATH) == 0) {
      return true;
    }
    const int error = errno;
    ReleaseOnSignal(&cleanup_);
    temporary_name_.clear();
    if (error != EEXIST) {
      errno = error;
      return false;
    }
  }
  errno = EEXIST;
  return false;
}

void PendingFile::Commit() {
  if (temporary_name_.empty() && !LinkUnderTemporaryName()) {
    Fail(errno);
  }
  const int closed = ::close(temporary_fd_);
  temporary_fd_ = -1;
  if (closed != 0) {
    Fail(errno);
  }
  const std::string final_name = target_.filename().string();
  if (::renameat(folder_fd_, temporary_name_.c_str(), folder_fd_, final_name.c_str()) != 0) {
    Fail(errno);
  }
  committed_ = true;
  ReleaseOnSignal(&cleanup_);
  // Make the rename itself durable.
  if (::fsync(folder_fd_) != 0) {
    throw FileWriteError({given_path_, std::nullopt, FolderOf(target_), errno, true});
  }
}

PendingFile::~PendingFile() { Discard(); }

void PendingFile::Discard() {
  if (temporary_fd_ >= 0) {
    ::close(temporary_fd_);
  }
  if (!committed_ && !temporary_name_.empty()) {
    ::unlinkat(folder_fd_, temporary_name_.c_str(), 0);
  }
  ReleaseOnSignal(&cleanup_);
  if (folder_fd_ >= 0) {
    ::close(folder_fd_);
  }
  temporary_fd_ = -1;
  folder_fd_ = -1;
  temporary_name_.clear();
}

void PendingFile::Fail(int system_error) const {
  throw FileWriteError({given_path_, std::nullopt, FolderOf(target_), system_error, false});
}

namespace {

std::string PlainWords(const WriteFailure& failure) {
  std::string words = (failure.replaced ? "wrote " : "could not write ") + failure.path.string();
  if (failure.replaced) {
    words += ", but its folder could not be flushed to disk";
  }
  if (failure.system_error != 0) {
    words += std::string(": ") + std::strerror(failure.system_error);
  }
  return words;
}

}  // namespace

FileWriteError::FileWriteError(WriteFailure failure)
    : std::runtime_error(PlainWords(failure)), failure_(std::move(failure)) {}

void WriteFileAtomically(const fs::path& target,
                         const std::function<void(std::ostream&)>& write_content,
                         TemporaryKind kind) {
  PendingFile file(target, write_content, kind);
  file.Commit();
}

}  // namespace serial_engraver
