// The one step from the operator's entries to a job that can be written: the
// minimum height, the limits of the file, and every derived dimension. The window,
// the command line, the preview, the benchmark and the tests all go through it.
#pragma once

#include <variant>

#include "serial/CalendarDate.h"
#include "generator/FixtureLayout.h"
#include "generator/JobLimits.h"
#include "generator/JobSettings.h"
#include "generator/PreparedJob.h"

namespace serial_engraver {

// The prepared job, or why START refuses it: the job, or its fixture.
using PrepareResult = std::variant<PreparedJob, JobProblem, FixtureProblem>;

// Expects the starting number and plate count to be non-empty digit texts (any
// length, leading zeros allowed), the text height to pass the height character
// rule and the orientation to be 1 to 8; throws std::invalid_argument otherwise,
// as these are the front end's checks (std::out_of_range for the orientation);
// std::invalid_argument too for a classic file CanWriteClassic refuses.
// The serial format must be a template SerialFormat::Parse reads (the front
// end's check too: std::invalid_argument otherwise); its date fields take `date`,
// the day START was pressed. Never changes entries.
[[nodiscard]] PrepareResult PrepareJob(const JobSettings& entries, const CalendarDate& date);

// Whether the standard file as first written (JobSettings::classic) can carry the
// entries: the standard profile in inches, the default retract, and no load
// position, spindle, fixed digits, serial format, code or fixture.
[[nodiscard]] bool CanWriteClassic(const JobSettings& entries);

// The same, dated the entries' job_date, or today when it is empty (a job_date
// that is no calendar date throws std::invalid_argument: the front end's check).
[[nodiscard]] PrepareResult PrepareJob(const JobSettings& entries);

// The problem of a result, or nullptr when the job was prepared.
[[nodiscard]] inline const JobProblem* ProblemOf(const PrepareResult& result) {
  return std::get_if<JobProblem>(&result);
}

// The fixture's problem of a result, or nullptr.
[[nodiscard]] inline const FixtureProblem* FixtureProblemOf(const PrepareResult& result) {
  return std::get_if<FixtureProblem>(&result);
}

}  // namespace serial_engraver
