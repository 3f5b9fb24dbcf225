// How far a new file has been written, for a reader that follows the writer on
// another thread (the program's digest is read back so, as the program is written).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

namespace serial_engraver {

class WriteProgress {
 public:
  // The writer: `total` bytes are in the file so far.
  void Wrote(std::int64_t total);
  // The writer: no more bytes will come (the file is complete, or its writing failed).
  void Ended();
  // The reader, having read `read` bytes: waits until the file holds more, and
  // gives how many it holds then; nothing once the writing ended with no more.
  [[nodiscard]] std::optional<std::int64_t> WaitBeyond(std::int64_t read);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::int64_t total_ = 0;
  bool ended_ = false;
  bool reader_waiting_ = false;
};

}  // namespace serial_engraver
