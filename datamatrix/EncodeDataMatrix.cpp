/*
 * Turns data into a CodeMatrix through the functions LoadZint gives. The input and the requested
 * size are checked first, and libzint is loaded only once they pass. A symbol made by create is
 * handed to destroy by the unique_ptr on every return after it. libzint is asked for Data Matrix
 * from raw bytes in square sizes only. Its status is sorted into EncodeProblem values, and the
 * shape it made is checked before MatrixOf copies its packed bit rows into a row-major vector of
 * bools.
 */
#include "datamatrix/EncodeDataMatrix.h"

#include <zint.h>

#include <algorithm>
#include <memory>

#include "datamatrix/ZintLibrary.h"

namespace serial_engraver::datamatrix {
namespace {

// libzint's option_2 for Data Matrix: the size's place among ECC200's sizes,
// the 24 squares first (1 is 10 x 10).
int SizeOption(int rows) {
  // Callers pass only a size IsSquareSize accepts, so the find never reaches the end; for example
  // 32 sits at index 9, giving option 10.
  const auto found = std::find(kSquareSizes.begin(), kSquareSizes.end(), rows);
  return static_cast<int>(found - kSquareSizes.begin()) + 1;
}

CodeMatrix MatrixOf(const zint_symbol& symbol) {
  CodeMatrix matrix;
  matrix.rows = symbol.rows;
  matrix.dark.resize(static_cast<std::size_t>(symbol.rows) * static_cast<std::size_t>(symbol.rows));
  for (int row = 0; row < symbol.rows; ++row) {
    for (int column = 0; column < symbol.width; ++column) {
      // libzint packs eight modules to a byte, the first in the lowest bit.
      const unsigned char byte =
          symbol.encoded_data[row][static_cast<std::size_t>(column) / 8];
      // Width equals rows here, checked before MatrixOf is called, so rows serves as the stride;
      // column 11 reads byte 1, bit 3.
      matrix.dark[static_cast<std::size_t>(row * symbol.rows + column)] =
          ((byte >> (column % 8)) & 1) != 0;
    }
  }
  return matrix;
}

}  // namespace

bool IsSquareSize(int rows) {
  return std::find(kSquareSizes.begin(), kSquareSizes.end(), rows) != kSquareSizes.end();
}

EncodeResult EncodeDataMatrix(std::string_view data, int rows) {
  if (data.empty()) {
    return EncodeError{EncodeProblem::Empty, {}};
  }
  if (rows != 0 && !IsSquareSize(rows)) {
    return EncodeError{EncodeProblem::Refused, "no square Data Matrix has " +
                                                   std::to_string(rows) + " rows"};
  }
  std::string problem;
  const ZintFunctions* zint = LoadZint(problem);
  if (zint == nullptr) {
    return EncodeError{EncodeProblem::LibraryMissing, problem};
  }
  const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(zint->create(), zint->destroy);
  if (!symbol) {
    return EncodeError{EncodeProblem::Refused, "libzint could not make a symbol (out of memory)"};
  }
  symbol->symbology = BARCODE_DATAMATRIX;
  symbol->input_mode = DATA_MODE;  // bytes as given, no character set conversion
  symbol->option_3 = DM_SQUARE;    // squares only when libzint chooses the size
  symbol->option_2 = rows == 0 ? 0 : SizeOption(rows);
  // This is rejected before encode, so the length cast to int below stays within what libzint
  // takes.
  if (data.size() > ZINT_MAX_DATA_LEN) {
    return EncodeError{EncodeProblem::TooLong, {}};
  }
  const int status = zint->encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                                  static_cast<int>(data.size()));
  // ZINT_ERROR_TOO_LONG is itself an error status, so it must be tested before the general >=
  // ZINT_ERROR case or it would come back as Refused.
  if (status == ZINT_ERROR_TOO_LONG) {
    return EncodeError{EncodeProblem::TooLong, symbol->errtxt};
  }
  if (status >= ZINT_ERROR) {
    return EncodeError{EncodeProblem::Refused, symbol->errtxt};
  }
  // Any status between 0 and ZINT_ERROR is a warning; libzint made the symbol, but it is refused
  // as well.
  if (status != 0) {
    return EncodeError{EncodeProblem::Warning, symbol->errtxt};
  }
  if (symbol->rows != symbol->width || !IsSquareSize(symbol->rows) ||
      (rows != 0 && symbol->rows != rows)) {
    // Not expected: libzint gave another shape than asked for.
    return EncodeError{EncodeProblem::Refused, "libzint made a " + std::to_string(symbol->rows) +
                                                   " x " + std::to_string(symbol->width) +
                                                   " symbol"};
  }
  return MatrixOf(*symbol);
}

}  // namespace serial_engraver::datamatrix
