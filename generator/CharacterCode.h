// The number of each character the program cuts, from which the profiles that
// keep one sub-program per character number them: a digit is its value, a letter
// 10 ('A') to 35 ('Z'), then '-' 36, '/' 37 and '.' 38. A space cuts nothing and
// has no sub-program.
//
// Standard sub-programs: "O<orientation><digit>" for digits as always ("O20" to
// "O29"), "O<orientation><code>" with the two-digit code for the others ("O210"
// is 'A' in orientation 2, "O838" '.' in orientation 8): at most four digits.
// LinuxCNC subroutines: o<100 + 10 * orientation + digit> for digits ("o120" to
// "o129"), o<1000 + 100 * orientation + code> for the others ("o1210" to "o1238"
// in orientation 2); the two ranges never meet.
#pragma once

#include <string>
#include <string_view>

namespace serial_engraver {

// c is a digit, a letter A-Z, '-', '/' or '.'.
[[nodiscard]] constexpr int CharacterCode(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'Z') {
    return 10 + (c - 'A');
  }
  return c == '-' ? 36 : c == '/' ? 37 : 38;
}

// The characters that have a sub-program in a job whose other characters (its
// characters but the digits) are `others`: the ten digits, then the others but
// the space.
[[nodiscard]] inline std::string CalledCharacters(std::string_view others) {
  std::string called = "0123456789";
  for (const char c : others) {
    if (c != ' ') {
      called += c;
    }
  }
  return called;
}

}  // namespace serial_engraver
