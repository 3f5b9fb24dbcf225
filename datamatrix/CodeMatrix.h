// One Data Matrix symbol as modules: a square of rows x rows, row 0 at the top
// and column 0 at the left as the symbol is read, its finder pattern's solid
// edges along the left column and the bottom row.
#pragma once

#include <cstddef>
#include <vector>

namespace serial_engraver::datamatrix {

struct CodeMatrix {
  int rows = 0;                // 10 to 144, a square ECC200 size
  std::vector<bool> dark;      // rows * rows, row by row

  [[nodiscard]] bool Dark(int row, int column) const {
    return dark[static_cast<std::size_t>(row) * static_cast<std::size_t>(rows) +
                static_cast<std::size_t>(column)];
  }
};

}  // namespace serial_engraver::datamatrix
