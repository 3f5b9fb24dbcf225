#include "generator/PlateTexts.h"

namespace serial_engraver {

PlateTexts::PlateTexts(const PreparedJob& job)
    : serials_(job.serials),
      number_(job.first_number, job.digits),
      number_alone_(job.serials.IsNumberAlone()) {
  Compose();
}

void PlateTexts::Next() {
  number_.Next();
  Compose();
}

void PlateTexts::Compose() {
  if (!number_alone_) {
    text_.clear();
    serials_.Append(text_, number_.Text());
  }
}

}  // namespace serial_engraver
