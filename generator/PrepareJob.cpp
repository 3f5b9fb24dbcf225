#include "generator/PrepareJob.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "generator/NumberText.h"
#include "generator/TextHeight.h"

namespace serial_engraver {
namespace {

bool IsDigitText(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

Dimension DimensionOf(double value) { return {value, NumberText(value)}; }

}  // namespace

PrepareResult PrepareJob(const JobSettings& entries) {
  if (!IsDigitText(entries.starting_number) || !IsDigitText(entries.plate_count)) {
    throw std::invalid_argument("the starting number and the plate count must be digit texts");
  }
  if (entries.digits != 0 &&
      (entries.digits < kMinFixedDigits || entries.digits > kMaxFixedDigits)) {
    throw std::invalid_argument("the fixed number of digits must be 0 (off) or " +
                                std::to_string(kMinFixedDigits) + " to " +
                                std::to_string(kMaxFixedDigits));
  }
  const bool park_set = !entries.park_z.empty();
  if (park_set == entries.park_x.empty() || park_set == entries.park_y.empty()) {
    throw std::invalid_argument("the load position needs X, Y and Z, or none of them");
  }
  JobSettings checked = entries;
  checked.text_height = ApplyMinimumHeight(entries.text_height, entries.units);
  if (const std::optional<JobProblem> problem = CheckJobLimits(checked)) {
    return *problem;
  }

  PreparedJob job;
  job.safe_z = entries.safe_z;
  job.feed_rate = entries.feed_rate;
  job.text_height = checked.text_height;
  job.orientation = OrientationRow(entries.orientation);
  job.zdirection = entries.zdirection;
  job.arcs = entries.arcs;
  job.controller = entries.controller;
  job.units = entries.units;
  job.digits = entries.digits;
  job.z_before_xy = entries.controller != ControllerProfile::Standard;
  job.clearance_z = entries.safe_z;
  if (!entries.park_z.empty()) {
    // A tool that waits away from X0 Y0 comes back from there: the standard file
    // rises alone too.
    job.z_before_xy = true;
    job.clearance_z = entries.park_z;
    job.park_x = entries.park_x;
    job.park_y = entries.park_y;
  }
  if (entries.controller != ControllerProfile::Standard) {
    job.spindle_rpm = entries.spindle_rpm;
    job.dwell_seconds = entries.dwell_seconds;
  }

  const double quarter = QuarterHeightOf(job.text_height);
  job.quarter = DimensionOf(quarter);
  job.half = DimensionOf(2.0 * quarter);
  job.full = DimensionOf(4.0 * quarter);
  job.used_height = NumberText(RoundHalfEven(4.0 * quarter, ShownDecimals(entries.units)));
  job.plunge = DimensionOf(LeadingNumber(entries.depth) + LeadingNumber(entries.safe_z));
  for (std::int16_t digit_count = 1; digit_count < static_cast<std::int16_t>(job.lead.size());
       ++digit_count) {
    // The quarter heights, (digit count - 1) * 2, are counted in whole numbers first.
    const auto quarters = static_cast<std::int16_t>((digit_count - 1) * 2);
    job.lead[static_cast<std::size_t>(digit_count)] = DimensionOf(quarter * quarters);
  }

  // Both fit: CheckJobLimits bounds the count by 32766 and the numbers below 10^15.
  job.plate_count = static_cast<int>(*DigitTextValue(entries.plate_count));
  job.first_number = job.plate_count > 0 ? *DigitTextValue(entries.starting_number) : 0;
  return job;
}

}  // namespace serial_engraver
