#include "ui/DeviceStreamBuffer.h"

namespace serial_engraver {

DeviceStreamBuffer::int_type DeviceStreamBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) {
    return traits_type::not_eof(c);
  }
  const char byte = traits_type::to_char_type(c);
  return device_.write(&byte, 1) == 1 ? c : traits_type::eof();
}

std::streamsize DeviceStreamBuffer::xsputn(const char* data, std::streamsize count) {
  // The generator hands over large pieces; QIODevice buffers them itself.
  const qint64 written = device_.write(data, static_cast<qint64>(count));
  return written < 0 ? 0 : static_cast<std::streamsize>(written);
}

}  // namespace serial_engraver
