/*
 * Keeps a copy of every byte while passing it straight to target: no put area is ever set, so each
 * write reaches overflow or xsputn at once. size() marks where a message starts, and MessageFrom
 * returns the text from that mark.
 */
#include "cli/MessageRecorder.h"

#include <algorithm>

namespace serial_engraver {

std::string MessageRecorder::MessageFrom(std::size_t at, std::string_view prefix) const {
  std::string message;
  // A mark past the end gives an empty message; "x: a\nx: b\n" with prefix "x: " gives "a\nb".
  std::string_view rest = std::string_view(text_).substr(std::min(at, text_.size()));
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.starts_with(prefix)) {
      line.remove_prefix(prefix.size());
    }
    message += line;
    if (!rest.empty()) {
      message += '\n';
    }
  }
  return message;
}

MessageRecorder::int_type MessageRecorder::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) {
    return traits_type::not_eof(c);
  }
  text_ += traits_type::to_char_type(c);
  return target_.sputc(traits_type::to_char_type(c));
}

std::streamsize MessageRecorder::xsputn(const char* text, std::streamsize count) {
  text_.append(text, static_cast<std::size_t>(count));
  return target_.sputn(text, count);
}

int MessageRecorder::sync() { return target_.pubsync(); }

}  // namespace serial_engraver
