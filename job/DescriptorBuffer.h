// A stream buffer over a file descriptor that remembers the first write error, so
// a failed write is reported with the system's reason instead of a bare stream state.
#pragma once

#include <cstdint>
#include <memory>
#include <streambuf>

namespace serial_engraver {

class WriteProgress;

class DescriptorBuffer : public std::streambuf {
 public:
  // progress, when given, hears how many bytes reached the descriptor after each write.
  explicit DescriptorBuffer(int fd, WriteProgress* progress = nullptr);

  // The errno of the first failed write, 0 while every write succeeded.
  [[nodiscard]] int error() const { return error_; }
  // True once any byte was handed to the descriptor or is waiting in the buffer.
  [[nodiscard]] bool used() const { return used_ || pptr() != pbase(); }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* data, std::streamsize count) override;
  int sync() override;

 private:
  bool Drain();
  bool WriteAll(const char* data, std::size_t count);

  int fd_;
  WriteProgress* progress_;
  std::int64_t written_ = 0;
  int error_ = 0;
  bool used_ = false;
  // On the heap: the program must also run with a small stack (ulimit -s 256).
  // Left unfilled: a small program touches only the pages it writes.
  std::unique_ptr<char[]> buffer_;
};

}  // namespace serial_engraver
