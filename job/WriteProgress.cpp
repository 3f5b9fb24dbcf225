/*
 * Passes a writer's byte count to a reader thread under one mutex, waking the reader only when it
 * waits.
 */
#include "job/WriteProgress.h"

namespace serial_engraver {

void WriteProgress::Wrote(std::int64_t total) {
  bool wake = false;
  {
    const std::lock_guard lock(mutex_);
    total_ = total;
    // A write made while no reader is blocked skips the notify.
    wake = reader_waiting_;
  }
  if (wake) {
    changed_.notify_one();
  }
}

void WriteProgress::Ended() {
  {
    const std::lock_guard lock(mutex_);
    ended_ = true;
  }
  changed_.notify_one();
}

std::optional<std::int64_t> WriteProgress::WaitBeyond(std::int64_t read) {
  std::unique_lock lock(mutex_);
  reader_waiting_ = true;
  changed_.wait(lock, [this, read] { return total_ > read || ended_; });
  reader_waiting_ = false;
  // More bytes win over the end: total 12 after reading 10 gives 12, even once ended.
  if (total_ > read) {
    return total_;
  }
  return std::nullopt;
}

}  // namespace serial_engraver
