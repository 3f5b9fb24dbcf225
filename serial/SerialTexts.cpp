/*
 * Builds and reads back the texts a job engraves once its format has no date field left. The
 * constructor works out, once, the head (everything before {N}, with any check character there
 * taken over the head written so far), the head without spaces, the count of literal spaces and
 * where {N} sits. Append writes head, digits, then the pieces after {N}. Match and MatchCompared
 * reverse this: they take the digits between the head and the fixed tail, then rebuild that
 * number's text and compare it whole. Runs cuts a range wherever the digit count grows, so each
 * run's texts share one length.
 */
#include "serial/SerialTexts.h"

#include <algorithm>
#include <stdexcept>

#include "serial/CheckCharacter.h"
#include "serial/PlateNumberText.h"

namespace serial_engraver {
namespace {

// At most 15 digits are read, so n * 10 + digit stays far below the uint64_t limit.
constexpr int kMostDigits = 15;  // numbers are below 10^15

// Plain repeated multiplication; it is only called with powers up to 15, so it cannot overflow.
std::uint64_t TenToThe(int power) {
  std::uint64_t value = 1;
  for (int i = 0; i < power; ++i) {
    value *= 10;
  }
  return value;
}

}  // namespace

// Drops each ' ' and keeps every other byte, so "SN 000042" becomes "SN000042"; an all-space or
// empty text becomes empty.
std::string ComparedText(std::string_view text) {
  std::string compared;
  compared.reserve(text.size());
  for (const char c : text) {
    if (c != ' ') {
      compared += c;
    }
  }
  return compared;
}

// Zero counts as one digit; 1000 divides three times and gives 4.
int DigitCountOf(std::uint64_t n) {
  int count = 1;
  while (n >= 10) {
    n /= 10;
    ++count;
  }
  return count;
}

SerialTexts::SerialTexts(const SerialFormat& format, int width) : format_(format), width_(width) {
  if (!format.IsResolved()) {
    throw std::invalid_argument("a serial format's date fields are resolved before texts are made");
  }
  const std::vector<FormatPiece>& pieces = format_.Pieces();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].field == SerialField::Number) {
      number_piece_ = i;
      break;
    }
    head_ += pieces[i].field == SerialField::Check ? CheckCharacter(head_) : pieces[i].literal;
  }
  compared_head_ = ComparedText(head_);
  // Counts spaces on both sides of {N}, so MatchCompared can take them off FixedLength, which
  // counts them.
  for (const FormatPiece& piece : pieces) {
    spaces_ += piece.field == SerialField::Literal && piece.literal == ' ' ? 1 : 0;
  }
}

// start marks where this plate's text begins, so a check character after the number covers only
// this plate and not what `text` already held.
void SerialTexts::Append(std::string& text, std::string_view digits) const {
  const std::size_t start = text.size();
  text += head_;
  text += digits;
  const std::vector<FormatPiece>& pieces = format_.Pieces();
  for (std::size_t i = number_piece_ + 1; i < pieces.size(); ++i) {
    // A check character covers everything engraved before it on the plate.
    text += pieces[i].field == SerialField::Check
                ? CheckCharacter(std::string_view(text).substr(start))
                : pieces[i].literal;
  }
}

std::string SerialTexts::Text(std::uint64_t n) const {
  std::string text;
  Append(text, PlateNumberText(n, width_).Text());
  return text;
}

// Computed without building the text: for "SN-{N}" at width 6, 42 gives 3 + 6 = 9 and 1234567
// gives 3 + 7 = 10.
std::size_t SerialTexts::LengthOf(std::uint64_t n) const {
  return static_cast<std::size_t>(format_.FixedLength()) +
         static_cast<std::size_t>(std::max(width_, DigitCountOf(n)));
}

std::string SerialTexts::Compared(std::uint64_t n) const { return ComparedText(Text(n)); }

std::optional<std::uint64_t> SerialTexts::MatchCompared(std::string_view compared) const {
  // A check character is never a space: the compared text is the compared head,
  // the digits, then what follows them.
  const std::size_t fixed = static_cast<std::size_t>(format_.FixedLength()) - spaces_;
  // The text must be longer than its fixed part, so it has at least one digit.
  if (compared.size() <= fixed || !compared.starts_with(compared_head_)) {
    return std::nullopt;
  }
  // For "SN {N}", fixed is 3 - 1 = 2, so "SN000042" leaves 6 digits.
  const std::size_t digit_count = compared.size() - fixed;
  if (digit_count > static_cast<std::size_t>(kMostDigits)) {
    return std::nullopt;
  }
  std::uint64_t n = 0;
  for (const char c : compared.substr(compared_head_.size(), digit_count)) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  // Rebuilding the text refuses a wrong width, missing or extra leading zeros, a wrong check
  // character and a wrong tail.
  if (Compared(n) != compared) {
    return std::nullopt;
  }
  return n;
}

std::optional<std::uint64_t> SerialTexts::Match(std::string_view text) const {
  const std::size_t fixed = static_cast<std::size_t>(format_.FixedLength());
  if (text.size() <= fixed || !text.starts_with(head_)) {
    return std::nullopt;
  }
  const std::size_t digit_count = text.size() - fixed;
  if (digit_count > static_cast<std::size_t>(kMostDigits)) {
    return std::nullopt;
  }
  std::uint64_t n = 0;
  for (const char c : text.substr(head_.size(), digit_count)) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  // The text of that number must be this text exactly: its width, its leading
  // zeros, its check characters and what follows the number.
  if (Text(n) != text) {
    return std::nullopt;
  }
  return n;
}

std::vector<TextRun> SerialTexts::Runs(std::uint64_t first, std::uint64_t last) const {
  std::vector<TextRun> runs;
  std::uint64_t from = first;
  while (from <= last) {
    // Padded numbers keep the width up to the first number wider than it.
    const int digits = std::max(width_, DigitCountOf(from));
    // With width 3, 998..1001 gives 998..999 and then 1000..1001, where 1000 has 4 digits. At 15
    // digits the cap stays at 10^15 - 1.
    const std::uint64_t widest = digits >= kMostDigits ? TenToThe(kMostDigits) - 1
                                                      : TenToThe(digits) - 1;
    const std::uint64_t to = std::min(last, widest);
    runs.push_back({from, to, Compared(from), Compared(to)});
    // Stopping here keeps from = to + 1 from going past last.
    if (to == last) {
      break;
    }
    from = to + 1;
  }
  return runs;
}

}  // namespace serial_engraver
