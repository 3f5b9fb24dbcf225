// Replaces a file in one step: the whole content goes to a temporary file in the
// target's folder, is flushed to disk, and is then renamed over the target. On any
// failure the temporary file is removed and an existing target stays as it was, so
// a half-written program never sits where a controller could run it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "job/CleanupOnSignal.h"
#include "job/WriteProgress.h"
#include "rules/OutputTarget.h"

namespace serial_engraver {

// Why a file could not be written, as a value: each front end words it.
struct WriteFailure {
  std::filesystem::path path;           // as given
  std::optional<TargetProblem> target;  // the target was refused before anything was written
  std::filesystem::path folder;         // the folder a target problem names
  int system_error = 0;  // errno of the step that failed; 0: the content itself failed
  bool replaced = false;  // the target holds the new content: only flushing its folder failed
};

// A failed write; failure() tells why, what() in plain English for logs.
class FileWriteError : public std::runtime_error {
 public:
  explicit FileWriteError(WriteFailure failure);

  [[nodiscard]] const WriteFailure& failure() const { return failure_; }
  // True when the target was already replaced and only a later step failed.
  [[nodiscard]] bool target_changed() const { return failure_.replaced; }

 private:
  WriteFailure failure_;
};

// Unnamed: the temporary file has no name until it is complete (O_TMPFILE), so a
// killed process leaves nothing behind. Named: a hidden ".NAME.XXXXXX" file, removed
// on failure and on SIGINT, SIGTERM and SIGHUP; used where the file system cannot
// hold unnamed files.
enum class TemporaryKind { Unnamed, Named };

// Reads the new file as it is written and while it is flushed to disk, given its
// descriptor (open for reading and writing; read it with pread) and how far the
// writing got; gives 0, or the errno of a read that failed, which fails the write.
using ReadBack = std::function<int(int fd, WriteProgress& progress)>;

// The new content of one file, complete and on disk beside its target but not yet
// in its place. Lets several files be written first and put in place together.
class PendingFile {
 public:
  // Checks the target, then writes the content through write_content. A symbolic
  // link is followed, also to a file that does not exist yet (the link stays); a
  // target that is a folder, a device or a pipe is refused. An existing target's
  // owner, group and permissions are kept, except set-user-ID, set-group-ID and
  // sticky bits. read_back, when given, reads the new file on a thread of its own
  // as it is written and flushed to disk. Throws FileWriteError; exceptions thrown
  // by write_content or read_back are passed on. Nothing is changed until Commit.
  PendingFile(const std::filesystem::path& target,
              const std::function<void(std::ostream&)>& write_content,
              TemporaryKind kind = TemporaryKind::Unnamed, const ReadBack& read_back = {});
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Renames the file over the target and flushes the folder to disk. Throws
  // FileWriteError; its target_changed() tells whether the target was replaced.
  void Commit();

 private:
  void Prepare(const std::function<void(std::ostream&)>& write_content, TemporaryKind kind,
               const ReadBack& read_back);
  void OpenTemporary(TemporaryKind kind);
  // Writes the content; the bytes are then in the file, not yet on disk.
  void WriteContent(const std::function<void(std::ostream&)>& write_content,
                    WriteProgress& progress);
  bool LinkUnderTemporaryName();
  void Discard();  // closes and removes what was not committed
  [[noreturn]] void Fail(int system_error) const;

  std::filesystem::path given_path_;  // as given, for messages
  std::filesystem::path target_;      // the file replaced, links followed
  int folder_fd_ = -1;
  int temporary_fd_ = -1;       // the new content's file, named or not yet
  std::string temporary_name_;  // the temporary file's name in its folder, empty while it has none
  SignalCleanup cleanup_;
  bool committed_ = false;
};

// Writes one file completely and puts it in place: PendingFile, then Commit.
void WriteFileAtomically(const std::filesystem::path& target,
                         const std::function<void(std::ostream&)>& write_content,
                         TemporaryKind kind = TemporaryKind::Unnamed);

}  // namespace serial_engraver
