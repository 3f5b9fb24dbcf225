#include "job/CodeCheck.h"

#include "generator/CodeLayout.h"
#include "generator/FixtureLayout.h"
#include "generator/PrepareCode.h"
#include "rules/MarkingRules.h"

namespace serial_engraver::job {

std::optional<Refused> CheckCodeAndRules(const JobSettings& entries, PreparedJob& job) {
  if (auto problem = PrepareCode(entries, job)) {
    return Refused{std::move(*problem)};
  }
  std::optional<CodeSurvey> survey;
  if (job.code) {
    auto surveyed = SurveyCodes(job);
    if (auto* problem = std::get_if<CodeProblem>(&surveyed)) {
      return Refused{std::move(*problem)};
    }
    survey = std::get<CodeSurvey>(std::move(surveyed));
    // A fixture's slots hold the codes too: parts whose codes would overlap are
    // refused as parts whose texts would.
    if (job.fixture.IsFixture() && !job.fixture.UsesOffsets()) {
      if (auto crowded = CheckSpacing(job.fixture, RoomOfPart(job, survey->rows))) {
        crowded->with_code = true;
        return Refused{std::move(*crowded)};
      }
    }
  }
  if (auto breach = CheckMarkingRules(entries, job, survey)) {
    return Refused{*breach};
  }
  return std::nullopt;
}

}  // namespace serial_engraver::job
