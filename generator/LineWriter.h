// Writes program lines to a stream, each ended by CR LF, through a fixed buffer so
// that memory use does not grow with the size of the program.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace serial_engraver {

class LineWriter {
 public:
  explicit LineWriter(std::ostream& out);
  ~LineWriter();
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  // Appends the pieces and CR LF as one line.
  template <typename... Pieces>
  void Line(const Pieces&... pieces) {
    (Append(std::string_view(pieces)), ...);
    Append("\r\n");
  }

  // Hands everything buffered to the stream; throws std::ios_base::failure when the
  // stream reports an error.
  void Flush();

 private:
  void Append(std::string_view piece);

  std::ostream& out_;
  std::string buffer_;
};

}  // namespace serial_engraver
