// The texts a job engraves: its serial format with the date resolved, and the
// fixed number of digits of {N}. Gives plate n's text, reads a text back to its
// number, and splits a range of numbers into runs of texts of one length.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "serial/SerialFormat.h"

namespace serial_engraver {

// A text as the guard compares it: as a person reads it, without its spaces.
// "SN 000042" and "SN000042" read as one serial, so they are one text here.
[[nodiscard]] std::string ComparedText(std::string_view text);

// Numbers first to last whose compared texts (ComparedText) all have the same
// length; first_text and last_text are compared texts. Within a run they rise
// strictly in byte order with the number: everything before the number's
// digits is the same on every plate, the digits have one width, and what follows
// them depends only on what comes before.
struct TextRun {
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  std::string first_text;
  std::string last_text;
};

class SerialTexts {
 public:
  // format has no date field left (throws std::invalid_argument otherwise); width
  // 0 writes numbers as their value, 2 to 15 pads them with zeros to that width.
  SerialTexts(const SerialFormat& format, int width);

  // The text engraved for number n (below 10^15).
  [[nodiscard]] std::string Text(std::uint64_t n) const;

  // Appends the text whose {N} is written as `digits` (as PlateNumberText gives it).
  void Append(std::string& text, std::string_view digits) const;

  // The number whose text this is, or nothing when no number gives it.
  [[nodiscard]] std::optional<std::uint64_t> Match(std::string_view text) const;

  // Number n's text as compared (ComparedText(Text(n))).
  [[nodiscard]] std::string Compared(std::uint64_t n) const;

  // The number whose compared text this is (a text with its spaces removed), or
  // nothing when no number gives it.
  [[nodiscard]] std::optional<std::uint64_t> MatchCompared(std::string_view compared) const;

  // first..last (first <= last) cut where the number's digit count changes, as
  // compared texts.
  [[nodiscard]] std::vector<TextRun> Runs(std::uint64_t first, std::uint64_t last) const;

  // The number of characters of n's text.
  [[nodiscard]] std::size_t LengthOf(std::uint64_t n) const;

  [[nodiscard]] const SerialFormat& Format() const { return format_; }
  [[nodiscard]] int Width() const { return width_; }
  // True for "{N}" alone: the text is the number's digits.
  [[nodiscard]] bool IsNumberAlone() const { return format_.IsNumberAlone(); }

 private:
  SerialFormat format_;
  int width_ = 0;
  std::string head_;             // everything before {N}, check characters included
  std::string compared_head_;    // head_ without its spaces
  std::size_t spaces_ = 0;       // literal spaces of the format
  std::size_t number_piece_ = 0;  // the place of {N} among the pieces
};

// The number of digits of n as written without leading zeros.
[[nodiscard]] int DigitCountOf(std::uint64_t n);

}  // namespace serial_engraver
