#include "generator/JobLimits.h"

#include <algorithm>
#include <cmath>

#include "serial/NumberText.h"
#include "serial/SerialFormat.h"
#include "generator/TextHeight.h"

namespace serial_engraver {
namespace {

constexpr std::uint64_t TenToThe(int power) { return power == 0 ? 1 : 10 * TenToThe(power - 1); }
static_assert(kPlateNumberLimit == TenToThe(kMaxPlateNumberDigits),
              "the digit count and the limit must agree");
static_assert(static_cast<double>(kPlateNumberLimit) == kNumberTextLimit,
              "plate numbers and dimensions share a limit");

int DigitCount(std::uint64_t number) {
  int count = 1;
  while (number >= 10) {
    number /= 10;
    ++count;
  }
  return count;
}

}  // namespace

std::optional<std::uint64_t> DigitTextValue(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) {
    return 0;
  }
  const std::string_view significant = digits.substr(first);
  if (significant.size() > static_cast<std::size_t>(kMaxPlateNumberDigits)) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (const char c : significant) {
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

int WidestDigits(std::optional<std::uint64_t> last_number, int fixed_digits) {
  return std::max(last_number ? DigitCount(*last_number) : 1, fixed_digits);
}

int WidestTextLength(std::string_view format, int widest_digits) {
  const FormatResult parsed = SerialFormat::Parse(format);
  return widest_digits + (ProblemOf(parsed) ? 0 : std::get<SerialFormat>(parsed).FixedLength());
}

bool IsSerialTooLong(std::string_view format, int widest_digits) {
  return WidestTextLength(format, widest_digits) > kMaxSerialLength;
}

bool IsBelowSafeZ(std::string_view park_z, std::string_view safe_z) {
  return !(LeadingNumber(park_z) >= LeadingNumber(safe_z));
}

std::optional<JobProblem> CheckJobLimits(const JobSettings& settings) {
  const std::optional<std::uint64_t> count = DigitTextValue(settings.plate_count);
  if (!count || *count > static_cast<std::uint64_t>(kMaxPlateCount)) {
    return JobProblem::PlateCountTooLarge;
  }

  // The last plate's number is the largest.
  std::optional<std::uint64_t> last_number;
  if (*count > 0) {
    const std::optional<std::uint64_t> first_number = DigitTextValue(settings.starting_number);
    if (!first_number || *first_number + *count - 1 >= kPlateNumberLimit) {
      return JobProblem::PlateNumberTooLong;
    }
    last_number = *first_number + *count - 1;
    // A number is never cut to the width: the job is refused instead.
    if (settings.digits > 0 && DigitCount(*last_number) > settings.digits) {
      return JobProblem::NumberWiderThanDigits;
    }
  }
  // The tool travels to and from the load position at its height: never lower than
  // the height it travels at over the plate.
  if (!settings.park_z.empty() && IsBelowSafeZ(settings.park_z, settings.safe_z)) {
    return JobProblem::ParkBelowSafeZ;
  }
  const int widest_digits = WidestDigits(last_number, settings.digits);
  if (IsSerialTooLong(settings.serial_format, widest_digits)) {
    return JobProblem::SerialTooLong;
  }
  int widest_text = WidestTextLength(settings.serial_format, widest_digits);
  if (!settings.serial_list.empty()) {
    // A listed job engraves its texts as they stand: the longest is the widest.
    std::size_t longest = 1;
    for (const std::string& text : settings.serial_list) {
      longest = std::max(longest, text.size());
    }
    if (longest > static_cast<std::size_t>(kMaxSerialLength)) {
      return JobProblem::SerialTooLong;
    }
    widest_text = static_cast<int>(longest);
  }

  // A smaller height is refused, never raised: the operator may have typed the
  // height for the other unit.
  if (IsBelowMinimumHeight(settings.text_height, settings.units)) {
    return JobProblem::TextHeightTooSmall;
  }
  // The dimensions START will derive.
  const double quarter = QuarterHeightOf(settings.text_height);
  const double full = 4.0 * quarter;
  const double widest_offset = quarter * (widest_text - 1) * 2;
  if (!std::isfinite(quarter) || full >= kNumberTextLimit || widest_offset >= kNumberTextLimit) {
    return JobProblem::TextHeightTooLarge;
  }
  return std::nullopt;
}

}  // namespace serial_engraver
