// The marking rules a job can be held to, checked before anything is written:
// the firearms rule (serial text at least 1/16 in high and .003 in deep) and
// MIL-STD-130 (text at least .08 in high; Data Matrix modules of .0075 to .025
// in, a symbol of at most 1 in, an identifier of at most 50 characters).
// Each limit is held in the job's unit at the stricter of the rule's own inch
// figure and its millimetre figure, so that no job passes in one unit that
// would fail in the other.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "generator/JobSettings.h"
#include "generator/PrepareCode.h"
#include "generator/PreparedJob.h"

namespace serial_engraver {

enum class RuleLimit {
  TextHeight,        // the text is lower than the least height
  Depth,             // the text is shallower than the least depth
  ModuleSmallest,    // the code's module is below the least
  ModuleLargest,     // the code's module is above the most
  SymbolSize,        // the largest symbol's side is above the most
  IdentifierLength,  // the longest identifier has more characters than the most
};

struct RuleLimitRow {
  MarkingRules rules = MarkingRules::None;
  RuleLimit limit = RuleLimit::TextHeight;
  bool least = true;  // a least value (else a most)
  double inches = 0.0;
  double millimetres = 0.0;  // the stricter of the rule's millimetre figure and the conversion
  std::string_view inch_text;  // as the rule states it: "1/16", ".003"
  std::string_view mm_text;    // "1.6", "0.08"
};

// Every limit of every rule; identifier lengths in characters (both figures).
[[nodiscard]] std::span<const RuleLimitRow> RuleLimits();

// "ATF" and "MIL-STD-130": how a refusal names the rules.
[[nodiscard]] std::string_view RulesTitle(MarkingRules rules);

struct RuleBreach {
  const RuleLimitRow* row = nullptr;
  double value = 0.0;  // the job's, in its unit (characters for IdentifierLength)
  Units units = Units::Inch;
};

// The first limit the job breaks, or nothing. survey is every plate's code
// (SurveyCodes), nothing for a job without a code.
[[nodiscard]] std::optional<RuleBreach> CheckMarkingRules(const JobSettings& entries,
                                                          const PreparedJob& job,
                                                          const std::optional<CodeSurvey>& survey);

}  // namespace serial_engraver
