// Helpers for the toolpath tests: programs written one line per string, joined with
// CR LF as the generator writes them, and position comparison with a tolerance.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "toolpath/Moves.h"

namespace serial_engraver::toolpath {

// The one line joiner of these tests: each line followed by its ending.
inline std::string Program(std::span<const std::string_view> lines,
                           std::string_view ending = "\r\n") {
  std::string text;
  for (const std::string_view line : lines) {
    text += line;
    text += ending;
  }
  return text;
}

inline std::string Program(std::initializer_list<std::string_view> lines,
                           std::string_view ending = "\r\n") {
  return Program(std::span<const std::string_view>(lines.begin(), lines.size()), ending);
}

// Incremental moves add up rounding error; a millionth of an inch is far below
// anything the program can write.
inline constexpr double kTolerance = 1e-9;

inline ::testing::AssertionResult Near(const Point3& actual, const Point3& expected,
                                       double tolerance = kTolerance) {
  if (std::abs(actual.x - expected.x) <= tolerance &&
      std::abs(actual.y - expected.y) <= tolerance &&
      std::abs(actual.z - expected.z) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
         << ", " << expected.y << ", " << expected.z << ")";
}

inline void PrintTo(const Point3& p, std::ostream* out) {
  *out << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}

}  // namespace serial_engraver::toolpath
