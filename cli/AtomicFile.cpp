#include "cli/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <streambuf>
#include <string_view>
#include <vector>

namespace serial_engraver {
namespace {

std::string Reason(int error) { return std::strerror(error); }

[[noreturn]] void Fail(const std::filesystem::path& target, const std::string& reason) {
  throw FileWriteError("Could not write \"" + target.string() + "\": " + reason + ".");
}

// A stream buffer over a file descriptor that remembers the first write error.
class DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(int fd) : fd_(fd) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

  [[nodiscard]] int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override {
    if (!Drain()) {
      return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  std::streamsize xsputn(const char* data, std::streamsize count) override {
    if (count > static_cast<std::streamsize>(buffer_.size())) {
      // Large pieces skip the buffer.
      if (!Drain() || !WriteAll(data, static_cast<std::size_t>(count))) {
        return 0;
      }
      return count;
    }
    return std::streambuf::xsputn(data, count);
  }

  int sync() override { return Drain() ? 0 : -1; }

 private:
  bool Drain() {
    const auto pending = static_cast<std::size_t>(pptr() - pbase());
    const bool ok = WriteAll(pbase(), pending);
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return ok;
  }

  bool WriteAll(const char* data, std::size_t count) {
    while (count > 0 && error_ == 0) {
      const ssize_t written = ::write(fd_, data, count);
      if (written < 0) {
        if (errno != EINTR) {
          error_ = errno;
        }
        continue;
      }
      data += written;
      count -= static_cast<std::size_t>(written);
    }
    return error_ == 0;
  }

  int fd_;
  int error_ = 0;
  std::array<char, 256 * 1024> buffer_{};
};

// The mode a new file gets from the process umask; an existing file keeps its own.
mode_t TargetMode(const std::filesystem::path& target) {
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0) {
    return existing.st_mode & 07777;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Removes the temporary file unless the write was committed.
class TemporaryFile {
 public:
  TemporaryFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  ~TemporaryFile() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
    if (!committed_) {
      ::unlink(path_.c_str());
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  [[nodiscard]] int fd() const { return fd_; }
  [[nodiscard]] const std::string& path() const { return path_; }
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }
  void Committed() { committed_ = true; }

 private:
  std::string path_;
  int fd_;
  bool committed_ = false;
};

}  // namespace

void WriteFileAtomically(const std::filesystem::path& named,
                         const std::function<void(std::ostream&)>& write_content) {
  if (named.filename().empty()) {
    Fail(named, "the file name is empty");
  }
  std::error_code ec;
  // A link keeps pointing where it did: the file it names is the one replaced.
  const std::filesystem::path target =
      std::filesystem::is_symlink(named, ec) && std::filesystem::exists(named, ec)
          ? std::filesystem::canonical(named, ec)
          : named;
  const std::filesystem::file_status status = std::filesystem::status(target, ec);
  if (std::filesystem::is_directory(status)) {
    Fail(named, "it is a folder, not a file");
  }
  // Renaming over a device, a pipe or a socket would replace it with a plain file.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    Fail(named, "it is not a regular file (a device or other special file), so it is not replaced");
  }
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  if (!std::filesystem::is_directory(folder, ec)) {
    Fail(named, "the folder \"" + folder.string() + "\" does not exist");
  }

  // The temporary name starts with a dot so it does not show up as a program.
  std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    Fail(named, Reason(errno));
  }
  TemporaryFile temporary(name.data(), fd);

  DescriptorBuffer buffer(temporary.fd());
  std::ostream stream(&buffer);
  try {
    write_content(stream);
  } catch (const std::ios_base::failure&) {
    // Reported below with the system's reason.
  }
  stream.flush();
  if (buffer.error() != 0) {
    Fail(named, Reason(buffer.error()));
  }
  if (!stream) {
    Fail(named, "the program could not be written");
  }
  if (::fchmod(temporary.fd(), TargetMode(target)) != 0 || ::fsync(temporary.fd()) != 0 ||
      temporary.Close() != 0) {
    Fail(named, Reason(errno));
  }
  if (std::rename(temporary.path().c_str(), target.c_str()) != 0) {
    Fail(named, Reason(errno));
  }
  temporary.Committed();

  // Make the rename itself durable.
  const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (folder_fd >= 0) {
    ::fsync(folder_fd);
    ::close(folder_fd);
  }
}

}  // namespace serial_engraver
