// Encodes data as a square ECC200 Data Matrix through libzint: the smallest
// square size that holds the data, or a size the operator chose. Anything
// libzint only warns about (data it changed, a symbol not to the standard) is
// refused: a milled code that scans as something else is worse than none.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <variant>

#include "datamatrix/CodeMatrix.h"

namespace serial_engraver::datamatrix {

// The square ECC200 sizes, in rows (ISO/IEC 16022 table 7), smallest first.
inline constexpr std::array<int, 24> kSquareSizes{10, 12, 14, 16, 18, 20, 22, 24,
                                                   26, 32, 36, 40, 44, 48, 52, 64,
                                                   72, 80, 88, 96, 104, 120, 132, 144};

// True for one of kSquareSizes.
[[nodiscard]] bool IsSquareSize(int rows);

enum class EncodeProblem {
  LibraryMissing,  // libzint could not be loaded: detail names the file and why
  Empty,           // no data at all
  TooLong,         // the data does not fit the size asked for (or any size)
  Refused,         // libzint refused the data or the options: detail is its message
  Warning,         // libzint encoded it with a warning: detail is its message
};

struct EncodeError {
  EncodeProblem problem = EncodeProblem::Refused;
  std::string detail;
};

using EncodeResult = std::variant<CodeMatrix, EncodeError>;

// data is bytes as they are to be read back (ASCII; control characters such as
// the envelope's RS, GS and EOT included). rows is 0 for the smallest square size
// that holds the data, else one of kSquareSizes.
[[nodiscard]] EncodeResult EncodeDataMatrix(std::string_view data, int rows = 0);

[[nodiscard]] inline const EncodeError* ProblemOf(const EncodeResult& result) {
  return std::get_if<EncodeError>(&result);
}

}  // namespace serial_engraver::datamatrix
