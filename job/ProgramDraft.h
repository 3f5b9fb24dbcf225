// A file program written while its job is still being checked. Most of a
// recorded job's check is the job log (loading its libraries, opening it, reading
// the jobs that engraved these serials): the program's text does not depend on
// any of it, so it is written beside, on a thread of its own, to its new file
// beside the target. The file has no name and is not put in place until the job's
// serials are taken; a job the check refuses drops it, and nothing was changed.
#pragma once

#include <filesystem>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <optional>

#include "generator/PreparedJob.h"
#include "job/AtomicFile.h"
#include "joblog/FileDigest.h"

namespace serial_engraver::job {

// A program's new file, complete and on disk beside its target but not in its
// place; or why it could not be written.
struct ProgramFile {
  std::unique_ptr<PendingFile> file;
  // The SHA-256 of the bytes written, read back from the new file; when asked for.
  std::optional<joblog::FileDigest> digest;
  std::optional<WriteFailure> failure;  // nothing was made
};

// When a drafted program's digest is read back: its reading thread is made at
// once (before the check loads libraries, which would hold up a new thread), then
// waits for the check to end, whose work would otherwise share the processor
// three ways; a refused job needs no digest.
class DigestGate {
 public:
  // The reader: it has begun, and now waits; true when the job goes on.
  [[nodiscard]] bool Wait();
  // The writer: no reader will begin (the file failed before, or none was asked for).
  void NoReader();
  // The check: waits until the reader has begun, or no reader will.
  void WaitForReader();
  // The check: the job goes on (true) or was given up (false); only the first counts.
  void Open(bool go_on);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool reader_begun_ = false;
  std::optional<bool> verdict_;
};

// Writes the program's new file now, on this thread, and its digest beside it
// when asked for (as `gate`, when given, lets it). Exceptions other than a failed
// write are passed on.
[[nodiscard]] ProgramFile WriteProgramFile(const std::filesystem::path& target,
                                           const PreparedJob& job, bool digest,
                                           DigestGate* gate = nullptr);

class ProgramDraft {
 public:
  // Begins writing the program on a thread of its own; nothing when no thread
  // could be had (the program is then written when the job is).
  [[nodiscard]] static std::shared_ptr<ProgramDraft> Start(std::filesystem::path target,
                                                           PreparedJob job, bool digest);

  // The check is done and the job goes on: its digest may be taken.
  void Checked();

  // Waits for the writing to end; a file that was never taken is dropped.
  ~ProgramDraft();
  ProgramDraft(const ProgramDraft&) = delete;
  ProgramDraft& operator=(const ProgramDraft&) = delete;

  // Waits for the writing and gives its file, once; nothing when it was taken
  // before, or was written for another target or without the digest asked for now.
  [[nodiscard]] std::optional<ProgramFile> Take(const std::filesystem::path& target, bool digest);

 private:
  ProgramDraft(std::filesystem::path target, bool digest);

  std::filesystem::path target_;
  bool digest_;
  std::mutex taking_;
  bool taken_ = false;
  DigestGate gate_;
  std::future<ProgramFile> writing_;
};

}  // namespace serial_engraver::job
