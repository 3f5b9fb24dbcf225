#include "generator/PlateTexts.h"

namespace serial_engraver {

PlateTexts::PlateTexts(const PreparedJob& job)
    : serials_(job.serials),
      number_(job.first_number, job.digits),
      number_alone_(job.serials.IsNumberAlone()),
      listed_(job.listed.get()),
      listed_at_(job.listed_offset) {
  Compose();
}

void PlateTexts::Next() {
  if (listed_ != nullptr) {
    // One past the last text is never read: Text() is only asked for a plate of the job.
    ++listed_at_;
    return;
  }
  number_.Next();
  Compose();
}

void PlateTexts::Compose() {
  if (!number_alone_ && listed_ == nullptr) {
    text_.clear();
    serials_.Append(text_, number_.Text());
  }
}

}  // namespace serial_engraver
