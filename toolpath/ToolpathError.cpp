/*
 * Builds the message from the line number, the line's text in quotes and the reason, and keeps all
 * three so callers can read them separately.
 */
#include "toolpath/ToolpathError.h"

namespace serial_engraver::toolpath {
namespace {

std::string Compose(int line, std::string_view text, std::string_view reason) {
  std::string message = "line " + std::to_string(line) + ": \"";
  message += text;
  message += "\": ";
  message += reason;
  return message;
}

}  // namespace

ToolpathError::ToolpathError(int line, std::string_view text, std::string_view reason)
    : std::runtime_error(Compose(line, text, reason)), line_(line), text_(text), reason_(reason) {}

}  // namespace serial_engraver::toolpath
