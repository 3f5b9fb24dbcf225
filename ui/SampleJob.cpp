#include "ui/SampleJob.h"

#include <utility>
#include <variant>

#include "job/CodeCheck.h"
#include "rules/InputRules.h"
#include "serial/CalendarDate.h"

namespace serial_engraver {
namespace {

bool IsTypedNumber(const std::string& text) { return !text.empty() && ValidateDigits(text); }

// The entries PrepareJob expects from a front end, those not typed yet at their defaults.
JobSettings FitToPrepare(JobSettings entries, bool defaultsOnly) {
  const UnitDefaults& defaults = DefaultsFor(entries.units);
  if (defaultsOnly || !IsTypedNumber(entries.starting_number)) {
    entries.starting_number = "1";
  }
  if (defaultsOnly || !IsTypedNumber(entries.plate_count)) {
    entries.plate_count = "1";
  }
  if (defaultsOnly || entries.text_height.empty() || entries.text_height == "." ||
      !ValidateHeight(entries.text_height)) {
    entries.text_height = defaults.text_height;
  }
  for (auto [entry, fallback] :
       {std::pair{&entries.depth, defaults.depth}, std::pair{&entries.safe_z, defaults.safe_z},
        std::pair{&entries.feed_rate, defaults.feed_rate}}) {
    if (defaultsOnly || entry->empty()) {
      *entry = fallback;
    }
  }
  if (entries.job_date.empty() || !ParseCalendarDate(entries.job_date)) {
    entries.job_date = CalendarDateText(TodayLocal());
  }
  return entries;
}

}  // namespace

std::optional<PrepareResult> PrepareSampleJob(const JobSettings& entries) {
  // The entries as typed first; a job they cannot make (a count too large, a
  // height too tall) is judged again with the unit's defaults.
  for (const bool defaultsOnly : {false, true}) {
    const JobSettings fitted = FitToPrepare(entries, defaultsOnly);
    PrepareResult result = PrepareJob(fitted);
    if (ProblemOf(result) != nullptr) {
      continue;
    }
    // A fixture's slots hold each part's code beside its text: slots with room
    // for the texts alone are still too close when the codes would overlap.
    if (auto* job = std::get_if<PreparedJob>(&result); job != nullptr && fitted.code.enabled) {
      PreparedJob withCode = *job;
      if (auto refused = job::CheckCodeAndRules(fitted, withCode)) {
        if (auto* crowded = std::get_if<FixtureProblem>(&refused->reason)) {
          return PrepareResult{std::move(*crowded)};
        }
      }
    }
    return result;
  }
  return std::nullopt;
}

}  // namespace serial_engraver
