// The one error reading a program throws: it names the line (1-based, in the file)
// and the line's text, so the operator can find the block in the file.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace serial_engraver::toolpath {

class ToolpathError : public std::runtime_error {
 public:
  // what() reads: line 12: "G91 G7 X1": unknown word G7
  ToolpathError(int line, std::string_view text, std::string_view reason);

  [[nodiscard]] int Line() const noexcept { return line_; }
  [[nodiscard]] const std::string& Text() const noexcept { return text_; }
  [[nodiscard]] const std::string& Reason() const noexcept { return reason_; }

 private:
  int line_;
  std::string text_;
  std::string reason_;
};

}  // namespace serial_engraver::toolpath
