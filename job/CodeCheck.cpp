#include "job/CodeCheck.h"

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
  }
  if (auto breach = CheckMarkingRules(entries, job, survey)) {
    return Refused{*breach};
  }
  return std::nullopt;
}

}  // namespace serial_engraver::job
