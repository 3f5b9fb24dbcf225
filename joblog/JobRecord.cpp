#include "joblog/JobRecord.h"

#include <variant>

namespace serial_engraver::joblog {
namespace {

// The number whose text under the record's format is text.
std::optional<Serial> ValueOf(const JobRecord& record, std::string_view text) {
  const std::optional<SerialTexts> texts = record.Texts();
  if (!texts) {
    return std::nullopt;
  }
  const std::optional<std::uint64_t> value = texts->Match(text);
  if (!value) {
    return std::nullopt;
  }
  return static_cast<Serial>(*value);
}

}  // namespace

std::optional<SerialTexts> JobRecord::Texts() const {
  const FormatResult format = SerialFormat::Parse(serial_format);
  // A record's format is resolved: a date field left in it was not written by this program.
  if (ProblemOf(format) || !std::get<SerialFormat>(format).IsResolved() || digits < 0 ||
      digits > 15) {
    return std::nullopt;
  }
  return SerialTexts(std::get<SerialFormat>(format), digits);
}

std::optional<Serial> JobRecord::FirstValue() const { return ValueOf(*this, first_serial); }

std::optional<Serial> JobRecord::LastValue() const { return ValueOf(*this, last_serial); }

std::optional<std::string> JobRecord::PlateText(std::int64_t plate) const {
  if (plate < 1 || plate > plate_count) {
    return std::nullopt;
  }
  // A listed job's texts are its list, when the record holds it whole.
  if (IsListed()) {
    if (texts.size() != static_cast<std::size_t>(plate_count)) {
      return std::nullopt;
    }
    return texts[static_cast<std::size_t>(plate - 1)];
  }
  const std::optional<SerialTexts> format_texts = Texts();
  const std::optional<Serial> first = FirstValue();
  if (!format_texts || !first) {
    return std::nullopt;
  }
  return format_texts->Text(static_cast<std::uint64_t>(*first + plate - 1));
}

}  // namespace serial_engraver::joblog
