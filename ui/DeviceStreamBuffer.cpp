#include "ui/DeviceStreamBuffer.h"

namespace serial_engraver {

DeviceStreamBuffer::int_type DeviceStreamBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) {
    return traits_type::not_eof(c);
  }
  const char byte = traits_type::to_char_type(c);
  return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

std::streamsize DeviceStreamBuffer::xsputn(const char* data, std::streamsize count) {
  // The generator hands over large pieces, so no buffer of our own. A short write
  // is tried again for the rest, which fails with the device's reason.
  std::streamsize done = 0;
  while (done < count) {
    const qint64 taken = device_.write(data + done, static_cast<qint64>(count - done));
    if (taken <= 0) {
      break;
    }
    done += static_cast<std::streamsize>(taken);
    written_ += taken;
  }
  return done;
}

}  // namespace serial_engraver
