// The tests' Data Matrix reader: a grey picture of a code (drawn from a symbol's
// modules or from the dots a program mills) read back with libdmtx, a decoder
// that shares nothing with the encoder the program uses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "datamatrix/CodeMatrix.h"

namespace serial_engraver::testing {

// A picture seen from +Z with Y up drawn top row first: 0 black, 255 white.
struct GreyImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height, top row first

  GreyImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 255) {}

  // Blackens a disc of radius r pixels around (cx, cy), in pixels from the top left.
  void Disc(double cx, double cy, double r);
  // The same picture seen from the other side (left and right swapped).
  [[nodiscard]] GreyImage Mirrored() const;
  // The black closed over gaps narrower than 2 r pixels (a dilation, then an
  // erosion, by a disc of radius r): how a reader of dot-peened and milled codes
  // joins the dots of one module row into the solid edges it looks for.
  [[nodiscard]] GreyImage Closed(int r) const;
};

// The symbol drawn with `pixels` pixels to a module and a quiet zone of two
// modules all round.
[[nodiscard]] GreyImage DrawMatrix(const datamatrix::CodeMatrix& matrix, int pixels = 6);

// The data of the one Data Matrix in the picture, or nothing when none is read.
[[nodiscard]] std::optional<std::string> ReadCodeImage(const GreyImage& image);

}  // namespace serial_engraver::testing
