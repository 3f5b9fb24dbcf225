/*
 * Gathers output in a 256 KiB heap buffer and hands it to the descriptor with write(). Interrupted
 * calls are retried, and the first other error is kept in error_ for the caller to report.
 */
#include "job/DescriptorBuffer.h"

#include <unistd.h>

#include <cerrno>

#include "job/WriteProgress.h"

namespace serial_engraver {
namespace {

constexpr std::size_t kBufferSize = 256 * 1024;

}  // namespace

DescriptorBuffer::DescriptorBuffer(int fd, WriteProgress* progress)
    : fd_(fd), progress_(progress), buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {
  setp(buffer_.get(), buffer_.get() + kBufferSize);
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
  if (!Drain()) {
    return traits_type::eof();
  }
  // The buffer was just emptied, so c always fits; an eof argument only drains.
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

std::streamsize DescriptorBuffer::xsputn(const char* data, std::streamsize count) {
  if (count >= static_cast<std::streamsize>(kBufferSize)) {
    // Large pieces (a whole chunk of a digest on its way) skip the buffer.
    if (!Drain() || !WriteAll(data, static_cast<std::size_t>(count))) {
      return 0;
    }
    return count;
  }
  return std::streambuf::xsputn(data, count);
}

int DescriptorBuffer::sync() { return Drain() ? 0 : -1; }

bool DescriptorBuffer::Drain() {
  const auto pending = static_cast<std::size_t>(pptr() - pbase());
  const bool ok = WriteAll(pbase(), pending);
  // The buffer is reset even after a failure; from then on error_ stops WriteAll, so later output
  // is discarded.
  setp(buffer_.get(), buffer_.get() + kBufferSize);
  return ok;
}

bool DescriptorBuffer::WriteAll(const char* data, std::size_t count) {
  used_ = used_ || count > 0;
  while (count > 0 && error_ == 0) {
    const ssize_t written = ::write(fd_, data, count);
    if (written < 0) {
      if (errno != EINTR) {
        error_ = errno;
      }
      // EINTR repeats the same write; any other error leaves the loop through error_.
      continue;
    }
    data += written;
    count -= static_cast<std::size_t>(written);
    written_ += written;
    if (progress_ != nullptr) {
      progress_->Wrote(written_);
    }
  }
  return error_ == 0;
}

}  // namespace serial_engraver
