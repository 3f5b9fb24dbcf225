#include "serial/CheckCharacter.h"

namespace serial_engraver {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

char CheckCharacter(std::string_view before) {
  bool letters = false;
  for (const char c : before) {
    letters = letters || IsLetter(c);
  }
  // The hybrid system MOD (M + 1), M: M is the size of the alphabet, 10 or 36.
  const int modulus = letters ? 36 : 10;
  int product = modulus;
  for (const char c : before) {
    if (!IsDigit(c) && !IsLetter(c)) {
      continue;
    }
    const int value = IsDigit(c) ? c - '0' : 10 + (c - 'A');
    int sum = (product + value) % modulus;
    if (sum == 0) {
      sum = modulus;
    }
    product = (2 * sum) % (modulus + 1);
  }
  // The check makes the sum over the whole text, check included, 1.
  const int check = (modulus + 1 - product) % modulus;
  return static_cast<char>(check < 10 ? '0' + check : 'A' + (check - 10));
}

}  // namespace serial_engraver
