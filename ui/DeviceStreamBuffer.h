// A std::streambuf that writes into a QIODevice, so that the generator, which
// writes to a std::ostream, can write through Qt's atomic QSaveFile. The first
// failed write puts the stream in a failed state; the device keeps the reason.
#pragma once

#include <QIODevice>
#include <streambuf>

namespace serial_engraver {

class DeviceStreamBuffer : public std::streambuf {
 public:
  explicit DeviceStreamBuffer(QIODevice& device) : device_(device) {}

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* data, std::streamsize count) override;

 private:
  QIODevice& device_;
};

}  // namespace serial_engraver
