// A std::streambuf that writes into a QIODevice, so that the generator, which
// writes to a std::ostream, can write through Qt's atomic QSaveFile. The first
// failed write puts the stream in a failed state; the device keeps the reason.
//
// Open files Unbuffered: a buffered QFileDevice takes a short write at flush time
// (a file size limit, a full disk) for success and keeps only part of the data.
// Unbuffered, a short write shows here, and the retry brings out the reason.
#pragma once

#include <QIODevice>
#include <streambuf>

namespace serial_engraver {

class DeviceStreamBuffer : public std::streambuf {
 public:
  explicit DeviceStreamBuffer(QIODevice& device) : device_(device) {}

  // Bytes the device has taken so far.
  [[nodiscard]] qint64 written() const { return written_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* data, std::streamsize count) override;

 private:
  QIODevice& device_;
  qint64 written_ = 0;
};

}  // namespace serial_engraver
