// The texts of a job's plates, one after the other, as the writers and the stop
// messages need them: the number alone is counted in place (no text is built for
// it), any other format puts its characters round the number's digits, and a
// listed job's texts are taken from its list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "serial/PlateNumberText.h"
#include "generator/PreparedJob.h"

namespace serial_engraver {

class PlateTexts {
 public:
  // Starts at plate 1's text; job must outlive this.
  explicit PlateTexts(const PreparedJob& job);

  [[nodiscard]] std::string_view Text() const {
    if (listed_ != nullptr) {
      return (*listed_)[listed_at_];
    }
    return number_alone_ ? number_.Text() : std::string_view(text_);
  }

  // Moves on to the next plate's text.
  void Next();

 private:
  void Compose();

  const SerialTexts& serials_;
  PlateNumberText number_;
  bool number_alone_ = true;
  std::string text_;  // unused for the number alone
  const std::vector<std::string>* listed_ = nullptr;  // a listed job's texts
  std::size_t listed_at_ = 0;
};

}  // namespace serial_engraver
