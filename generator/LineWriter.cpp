#include "generator/LineWriter.h"

#include <algorithm>
#include <ios>

namespace serial_engraver {

LineWriter::LineWriter(std::ostream& out, std::string_view line_end)
    : out_(out), line_end_(line_end), block_(new char[kBlockSize]) {}

LineWriter::~LineWriter() {
  // Hands what is still buffered to the stream. A destructor must not throw, so a
  // failure here goes unreported: callers that need to know call Flush() first.
  // (A writer left by an exception flushes too; that caller discards the output.)
  if (used_ == 0) {
    return;
  }
  try {
    Flush();
  } catch (...) {
  }
}

void LineWriter::AppendLarge(std::string_view piece) {
  while (!piece.empty()) {
    if (used_ == kBlockSize) {
      Flush();
    }
    const std::size_t part = std::min(piece.size(), kBlockSize - used_);
    std::memcpy(block_.get() + used_, piece.data(), part);
    used_ += part;
    piece.remove_prefix(part);
  }
}

void LineWriter::Flush() {
  out_.write(block_.get(), static_cast<std::streamsize>(used_));
  used_ = 0;
  if (!out_) {
    throw std::ios_base::failure("the program could not be written to its output");
  }
}

}  // namespace serial_engraver
