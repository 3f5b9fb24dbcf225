// Standard error as the operator reads it, also kept as text: --result json gives
// a refusal's sentence exactly as the command line prints it, without wording it
// a second time.
#pragma once

#include <cstddef>
#include <streambuf>
#include <string>
#include <string_view>

namespace serial_engraver {

// Passes every byte on to target at once (messages are never held back) and keeps
// a copy.
class MessageRecorder : public std::streambuf {
 public:
  explicit MessageRecorder(std::streambuf& target) : target_(target) {}

  // How much was written so far: where the next message starts.
  [[nodiscard]] std::size_t size() const { return text_.size(); }

  // What was written from `at` on, with `prefix` ("serial-engraver-cli: ") taken
  // from the start of each line and without the last line's end.
  [[nodiscard]] std::string MessageFrom(std::size_t at, std::string_view prefix) const;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  std::streambuf& target_;
  std::string text_;
};

}  // namespace serial_engraver
