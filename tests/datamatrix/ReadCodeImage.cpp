/*
 * Draws Data Matrix pictures for the tests and reads them back. DrawMatrix paints a symbol's dark
 * modules as solid black squares. Disc builds a picture out of round dots, and Closed joins those
 * dots. Mirrored flips a picture left to right. ReadCodeImage hands the pixels to libdmtx and
 * returns the bytes of the first region it decodes. Every pixel array is row-major, width * height
 * bytes.
 */
#include "ReadCodeImage.h"

#include <dmtx.h>

#include <cmath>

namespace serial_engraver::testing {

void GreyImage::Disc(double cx, double cy, double r) {
  const int left = static_cast<int>(std::floor(cx - r));
  const int top = static_cast<int>(std::floor(cy - r));
  // Only the box around the disc, clamped to the picture, is scanned. A pixel turns black when its
  // centre lies within r. For example, cx = cy = 3 and r = 1 scan rows and columns 2 to 5: pixel
  // (2, 2), centred at (2.5, 2.5), is 0.5 from the centre squared and turns black, while pixel (3,
  // 4) is 2.5 and stays white.
  for (int y = std::max(0, top); y <= std::min(height - 1, top + static_cast<int>(2 * r) + 1); ++y) {
    for (int x = std::max(0, left); x <= std::min(width - 1, left + static_cast<int>(2 * r) + 1);
         ++x) {
      const double dx = x + 0.5 - cx;
      const double dy = y + 0.5 - cy;
      if (dx * dx + dy * dy <= r * r) {
        pixels[static_cast<std::size_t>(y * width + x)] = 0;
      }
    }
  }
}

GreyImage GreyImage::Mirrored() const {
  GreyImage mirrored(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Column x of the result takes column width - 1 - x of the source.
      mirrored.pixels[static_cast<std::size_t>(y * width + x)] =
          pixels[static_cast<std::size_t>(y * width + (width - 1 - x))];
    }
  }
  return mirrored;
}

namespace {

// Every pixel within a disc of radius r of a pixel of `colour` takes that colour.
GreyImage Grown(const GreyImage& image, int r, std::uint8_t colour) {
  // The loops read only the unchanged input and write only the copy, so pixels coloured in this
  // pass never grow again: one call grows by r and no more.
  GreyImage grown = image;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.pixels[static_cast<std::size_t>(y * image.width + x)] != colour) {
        continue;
      }
      for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
          const int gx = x + dx;
          const int gy = y + dy;
          if (dx * dx + dy * dy <= r * r && gx >= 0 && gy >= 0 && gx < image.width &&
              gy < image.height) {
            grown.pixels[static_cast<std::size_t>(gy * image.width + gx)] = colour;
          }
        }
      }
    }
  }
  return grown;
}

}  // namespace

// Growing white after growing black takes back the border the black gained, except where a gap had
// already filled.
GreyImage GreyImage::Closed(int r) const { return Grown(Grown(*this, r, 0), r, 255); }

GreyImage DrawMatrix(const datamatrix::CodeMatrix& matrix, int pixels) {
  // The two-module margin on each side adds four modules to the side: 10 rows at 6 pixels give 84
  // pixels.
  const int side = (matrix.rows + 4) * pixels;
  GreyImage image(side, side);
  for (int row = 0; row < matrix.rows; ++row) {
    // Columns also run to matrix.rows, so the drawing is rows by rows modules.
    for (int column = 0; column < matrix.rows; ++column) {
      if (!matrix.Dark(row, column)) {
        continue;
      }
      for (int y = 0; y < pixels; ++y) {
        for (int x = 0; x < pixels; ++x) {
          image.pixels[static_cast<std::size_t>(((row + 2) * pixels + y) * side +
                                                (column + 2) * pixels + x)] = 0;
        }
      }
    }
  }
  return image;
}

std::optional<std::string> ReadCodeImage(const GreyImage& image) {
  // dmtxImageCreate takes a non-const buffer, so a local copy is passed. The copy lives until
  // after dmtxImageDestroy.
  std::vector<std::uint8_t> pixels = image.pixels;
  DmtxImage* dmtx_image = dmtxImageCreate(pixels.data(), image.width, image.height, DmtxPack8bppK);
  if (dmtx_image == nullptr) {
    return std::nullopt;
  }
  DmtxDecode* decode = dmtxDecodeCreate(dmtx_image, 1);
  std::optional<std::string> data;
  if (decode != nullptr) {
    // The region search is bounded to 10000 milliseconds from now.
    DmtxTime timeout = dmtxTimeAdd(dmtxTimeNow(), 10000);
    DmtxRegion* region = dmtxRegionFindNext(decode, &timeout);
    if (region != nullptr) {
      DmtxMessage* message = dmtxDecodeMatrixRegion(decode, region, DmtxUndefined);
      if (message != nullptr) {
        // The length is taken from outputIdx rather than from any terminator.
        data = std::string(reinterpret_cast<const char*>(message->output), static_cast<std::size_t>(message->outputIdx));
        dmtxMessageDestroy(&message);
      }
      dmtxRegionDestroy(&region);
    }
    // Each libdmtx object is destroyed only if it was created, the newest first.
    dmtxDecodeDestroy(&decode);
  }
  dmtxImageDestroy(&dmtx_image);
  return data;
}

}  // namespace serial_engraver::testing
