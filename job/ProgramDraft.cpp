#include "job/ProgramDraft.h"

#include <cerrno>
#include <cstdint>
#include <system_error>
#include <utility>
#include <variant>

#include "generator/ProgramWriter.h"
#include "job/WriteProgress.h"

namespace serial_engraver::job {
namespace {

// Takes the program's digest from its new file, following the writer and while
// the file is flushed to disk, when the processor would wait anyway: no other
// program can reach the file before it is put in place, so it holds exactly the
// bytes written.
ReadBack DigestOfNewFile(std::optional<joblog::FileDigest>* digest, DigestGate* gate) {
  return [digest, gate](int fd, WriteProgress& progress) {
    if (gate != nullptr && !gate->Wait()) {
      return ECANCELED;
    }
    auto taken = joblog::DigestOfFile(
        fd, [&progress](std::int64_t read) { return progress.WaitBeyond(read); });
    if (const int* error = std::get_if<int>(&taken)) {
      return *error;
    }
    *digest = std::get<joblog::FileDigest>(std::move(taken));
    return 0;
  };
}

}  // namespace

bool DigestGate::Wait() {
  std::unique_lock lock(mutex_);
  reader_begun_ = true;
  changed_.notify_all();
  changed_.wait(lock, [this] { return verdict_.has_value(); });
  return *verdict_;
}

void DigestGate::NoReader() {
  const std::lock_guard lock(mutex_);
  reader_begun_ = true;
  changed_.notify_all();
}

void DigestGate::WaitForReader() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return reader_begun_; });
}

void DigestGate::Open(bool go_on) {
  const std::lock_guard lock(mutex_);
  if (!verdict_) {
    verdict_ = go_on;
    changed_.notify_all();
  }
}

ProgramFile WriteProgramFile(const std::filesystem::path& target, const PreparedJob& job,
                             bool digest, DigestGate* gate) {
  // However the writing ends, the check waits for no reader that will not come.
  struct NoMoreReader {
    DigestGate* gate;
    ~NoMoreReader() {
      if (gate != nullptr) {
        gate->NoReader();
      }
    }
  } no_more_reader{gate};
  ProgramFile written;
  try {
    written.file = std::make_unique<PendingFile>(
        target, [&job](std::ostream& out) { WriteProgram(out, job); }, TemporaryKind::Unnamed,
        digest ? DigestOfNewFile(&written.digest, gate) : ReadBack{});
  } catch (const FileWriteError& error) {
    written.failure = error.failure();
  }
  return written;
}

ProgramDraft::ProgramDraft(std::filesystem::path target, bool digest)
    : target_(std::move(target)), digest_(digest) {}

std::shared_ptr<ProgramDraft> ProgramDraft::Start(std::filesystem::path target, PreparedJob job,
                                                  bool digest) {
  std::shared_ptr<ProgramDraft> draft(new ProgramDraft(std::move(target), digest));
  try {
    draft->writing_ =
        std::async(std::launch::async, [path = draft->target_, job = std::move(job), digest,
                                        gate = &draft->gate_] {
          return WriteProgramFile(path, job, digest, gate);
        });
  } catch (const std::system_error&) {
    return nullptr;
  }
  if (digest) {
    draft->gate_.WaitForReader();
  }
  return draft;
}

void ProgramDraft::Checked() { gate_.Open(true); }

ProgramDraft::~ProgramDraft() {
  gate_.Open(false);
  if (writing_.valid()) {
    try {
      writing_.get();  // the file, never put in place, goes with it
    } catch (...) {
      // The job that would have taken it ended without it.
    }
  }
}

std::optional<ProgramFile> ProgramDraft::Take(const std::filesystem::path& target, bool digest) {
  const std::lock_guard lock(taking_);
  if (taken_ || target != target_ || digest != digest_ || !writing_.valid()) {
    return std::nullopt;
  }
  taken_ = true;
  gate_.Open(true);
  return writing_.get();
}

}  // namespace serial_engraver::job
