#include "generator/LineWriter.h"

#include <ios>

namespace serial_engraver {
namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
}

LineWriter::LineWriter(std::ostream& out) : out_(out) { buffer_.reserve(kBufferSize); }

LineWriter::~LineWriter() {
  // A writer left by an exception drops what it holds; the caller discards the output.
  if (buffer_.empty()) {
    return;
  }
  try {
    Flush();
  } catch (...) {
  }
}

void LineWriter::Append(std::string_view piece) {
  if (buffer_.size() + piece.size() > kBufferSize) {
    Flush();
  }
  buffer_.append(piece);
}

void LineWriter::Flush() {
  out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  buffer_.clear();
  if (!out_) {
    throw std::ios_base::failure("the program could not be written to its output");
  }
}

}  // namespace serial_engraver
