// Collects program text in one large block and hands it to the stream a block at
// a time, so that memory use does not grow with the size of the program and the
// stream sees few, large writes. Each profile chooses its line ending.
#pragma once

#include <cstring>
#include <memory>
#include <ostream>
#include <string_view>

namespace serial_engraver {

class LineWriter {
 public:
  // Lines end with line_end ("\r\n" or "\n"), which must outlive the writer.
  LineWriter(std::ostream& out, std::string_view line_end);
  ~LineWriter();
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  // Appends the pieces and the line ending as one line.
  template <typename... Pieces>
  void Line(const Pieces&... pieces) {
    (Append(std::string_view(pieces)), ...);
    Append(line_end_);
  }

  // Appends text as it stands: whole lines prepared in advance, with their endings.
  void Append(std::string_view piece) {
    if (piece.size() > kBlockSize - used_) {
      AppendLarge(piece);
      return;
    }
    std::memcpy(block_.get() + used_, piece.data(), piece.size());
    used_ += piece.size();
  }

  [[nodiscard]] std::string_view LineEnd() const { return line_end_; }

  // Hands everything collected to the stream; throws std::ios_base::failure when
  // the stream reports an error.
  void Flush();

  // 256 KiB: large enough that writing costs few system calls, small enough to be
  // the only memory the writer needs for a program of any size; each page of it
  // costs the system a fault when it is first filled.
  static constexpr std::size_t kBlockSize = std::size_t{1} << 18;

 private:
  void AppendLarge(std::string_view piece);

  std::ostream& out_;
  std::string_view line_end_;
  std::unique_ptr<char[]> block_;
  std::size_t used_ = 0;
};

}  // namespace serial_engraver
