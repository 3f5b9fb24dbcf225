/*
 * Builds the double-quoted, escaped form in which messages show a value taken from the command
 * line. Quoted hands the text to AppendEscaped. AppendEscaped keeps whole each well-formed,
 * printable UTF-8 sequence, as Utf8SequenceLength measures it, and writes each control byte and
 * each other byte at or above 0x80 as \xNN. A value over kQuotedTextLimit bytes is escaped in two
 * pieces, head and tail. CharacterBoundary first moves the cut for each piece off any continuation
 * bytes.
 */
#include "cli/QuotedText.h"

#include <array>

namespace serial_engraver {
namespace {

constexpr std::size_t kHeadBytes = 60;
constexpr std::size_t kTailBytes = 30;

// Writes the high nibble, then the low one, so byte 0x07 becomes \x07 and 0xff becomes \xff.
void AppendHex(std::string& out, unsigned char byte) {
  static constexpr std::array<char, 16> kDigits{'0', '1', '2', '3', '4', '5', '6', '7',
                                                '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  out += "\\x";
  out += kDigits[byte >> 4U];
  out += kDigits[byte & 0xfU];
}

// The length of the well-formed UTF-8 sequence at the start of text, 0 when there
// is none. C1 control characters (U+0080 to U+009F) count as not well-formed: some
// terminals act on them.
std::size_t Utf8SequenceLength(std::string_view text) {
  // text[0] is read unchecked, so text must not be empty; AppendEscaped passes the rest of its
  // input starting at a byte it has just read.
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1fU;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0fU;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07U;
  } else {
    return 0;
  }
  if (text.size() < length) {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xc0U) != 0x80U) {
      return 0;
    }
    code = (code << 6U) | (next & 0x3fU);
  }
  // Two-byte leads start at 0xc2, so overlong two-byte forms never reach here, and for them code <
  // 0xa0 refuses the C1 range; a three-byte 0xe0 0x80 0x80 decodes to 0 and is refused as
  // overlong.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool invalid =
      overlong || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff) || code < 0xa0;
  return invalid ? 0 : length;
}

void AppendEscaped(std::string& out, std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte == '"' || byte == '\\') {
      out += '\\';
      out += static_cast<char>(byte);
    } else if (byte < 0x20 || byte == 0x7f) {
      AppendHex(out, byte);
    } else if (byte >= 0x80) {
      // A malformed sequence costs only its first byte: the loop then advances one byte, so a
      // following continuation byte is judged on its own; 0xc3 followed by 'a' gives \xc3a.
      const std::size_t length = Utf8SequenceLength(text.substr(i));
      if (length == 0) {
        AppendHex(out, byte);
      } else {
        out += text.substr(i, length);
        i += length;
        continue;
      }
    } else {
      out += static_cast<char>(byte);
    }
    ++i;
  }
}

// Moves a cut back so that it does not fall inside a UTF-8 sequence.
std::size_t CharacterBoundary(std::string_view text, std::size_t cut) {
  // At most three steps, the most continuation bytes one sequence can have; a longer run of stray
  // continuation bytes leaves the cut inside that run.
  for (int step = 0; step < 3 && cut > 0 && cut < text.size() &&
                     (static_cast<unsigned char>(text[cut]) & 0xc0U) == 0x80U;
       ++step) {
    --cut;
  }
  return cut;
}

}  // namespace

std::string Quoted(std::string_view value) {
  std::string out = "\"";
  if (value.size() <= kQuotedTextLimit) {
    AppendEscaped(out, value);
    return out + "\"";
  }
  // The value is over 100 bytes, so the tail starts past byte 70 and after the head ends at byte
  // 60 or before. A 150-byte value keeps bytes 0-59 and 120-149 and ends with " (150 bytes)".
  // Moving the tail's cut back only lengthens the tail.
  AppendEscaped(out, value.substr(0, CharacterBoundary(value, kHeadBytes)));
  out += "...";
  AppendEscaped(out, value.substr(CharacterBoundary(value, value.size() - kTailBytes)));
  return out + "\" (" + std::to_string(value.size()) + " bytes)";
}

}  // namespace serial_engraver
