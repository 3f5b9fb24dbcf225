// libzint, the library that encodes the Data Matrix, is loaded when a job first
// asks for a code, not when the program starts: a job without a code never
// loads it (nor libpng, which it brings).
#pragma once

#include <optional>
#include <string>

struct zint_symbol;

namespace serial_engraver::datamatrix {

// The file libzint is loaded from: the soname Debian's libzint2.11 ships.
inline constexpr const char* kZintLibraryFile = "libzint.so.2.11";

// libzint's own functions, found in the loaded library.
struct ZintFunctions {
  zint_symbol* (*create)() = nullptr;
  int (*encode)(zint_symbol* symbol, const unsigned char* source, int length) = nullptr;
  void (*destroy)(zint_symbol* symbol) = nullptr;
};

// Loads libzint if it is not loaded yet and gives its functions; nothing when it
// could not be loaded, with why in `problem`, naming the file: "the Data Matrix
// library libzint.so.2.11 could not be loaded (...)".
[[nodiscard]] const ZintFunctions* LoadZint(std::string& problem);

// True when libzint is in this process (for tests).
[[nodiscard]] bool ZintLibraryLoaded();

}  // namespace serial_engraver::datamatrix
