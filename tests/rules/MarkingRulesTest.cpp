// The marking rules' limits, each held on both sides, in inches and in
// millimetres, and nothing held without --rules.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "generator/JobOptions.h"
#include "generator/PrepareCode.h"
#include "generator/PrepareJob.h"
#include "rules/MarkingRules.h"

namespace serial_engraver {
namespace {

// Checks the marking rules at each limit, from both sides, by building a job from one RuleRow and
// asking CheckMarkingRules for a breach. Check fills JobSettings from the row, prepares the job
// and its code, surveys the codes only when the job has one, and passes all three to the rule
// check. A row whose broken is empty must give no breach; otherwise the breach must come from the
// row's rule set and name the row's limit. The defaults in RuleRow describe an inch job without
// rules, code or part, starting at 1234.
struct RuleRow {
  const char* name;
  MarkingRules rules = MarkingRules::None;
  Units units = Units::Inch;
  std::string height;
  std::string depth;
  bool code = false;
  std::string module;  // empty: the default
  int rows = 0;
  std::string part;  // with a part: the unique identifier of CAGE 0CVA5
  std::string start = "1234";
  std::optional<RuleLimit> broken;  // nothing: the job passes
};

std::optional<RuleBreach> Check(const RuleRow& row) {
  JobSettings settings;
  settings.starting_number = row.start;
  // Three plates keep each job small; the start alone sets how many digits the serials have.
  settings.plate_count = "3";
  // Units are applied before height and depth, so the row's texts are the ones the job uses.
  ApplyUnits(settings, row.units);
  settings.text_height = row.height;
  settings.depth = row.depth;
  settings.rules = row.rules;
  settings.code.enabled = row.code;
  settings.code.module = row.module;
  settings.code.rows = row.rows;
  // CAGE and part are set only for rows that have a part.
  if (!row.part.empty()) {
    settings.code.cage = "0CVA5";
    settings.code.part = row.part;
  }
  // std::get throws if PrepareJob gives anything but a PreparedJob, so every row must describe a
  // job that prepares.
  PreparedJob job = std::get<PreparedJob>(PrepareJob(settings));
  EXPECT_FALSE(PrepareCode(settings, job).has_value());
  std::optional<CodeSurvey> survey;
  // SurveyCodes is called only for a job with a code; otherwise the rule check gets no survey.
  if (job.code) {
    survey = std::get<CodeSurvey>(SurveyCodes(job));
  }
  return CheckMarkingRules(settings, job, survey);
}

class MarkingRuleLimit : public ::testing::TestWithParam<RuleRow> {};

TEST_P(MarkingRuleLimit, RefusesOnlyAJobBeyondIt) {
  const RuleRow& row = GetParam();
  const std::optional<RuleBreach> breach = Check(row);
  if (!row.broken) {
    EXPECT_FALSE(breach.has_value()) << static_cast<int>(breach->row->limit);
    return;
  }
  ASSERT_TRUE(breach.has_value());
  EXPECT_EQ(breach->row->rules, row.rules);
  EXPECT_EQ(breach->row->limit, *row.broken);
}

using enum MarkingRules;
using enum RuleLimit;
constexpr Units kInch = Units::Inch;
constexpr Units kMm = Units::Millimetre;

// Atf passes text of .0625 in or 1.6 mm and depth of .003 in or 0.08 mm. Mil130 passes text of
// .080 in, modules from .0075 to .025 in, and a symbol of one inch, where 40 rows of .025 in make
// 1.000 in. The two identifier rows differ only in a start one digit longer, which takes the
// identifier from fifty to fifty-one characters.
INSTANTIATE_TEST_SUITE_P(
    Rows, MarkingRuleLimit,
    ::testing::Values(
        RuleRow{"WithoutRulesATinyShallowTextPasses", None, kInch, ".040", ".001", false, "", 0, "", "1234", std::nullopt},
        RuleRow{"AtfSixteenthInchAndThreeThousandthsPass", Atf, kInch, ".0625", ".003", false, "", 0, "", "1234", std::nullopt},
        RuleRow{"AtfTextBelowASixteenthIsRefused", Atf, kInch, ".060", ".003", false, "", 0, "", "1234", TextHeight},
        RuleRow{"AtfTheDefaultDepthIsRefused", Atf, kInch, ".124", ".002", false, "", 0, "", "1234", Depth},
        RuleRow{"AtfInMillimetres1Point6And0Point08Pass", Atf, kMm, "1.6", "0.08", false, "", 0, "", "1234", std::nullopt},
        RuleRow{"AtfInMillimetres1Point59IsRefused", Atf, kMm, "1.59", "0.08", false, "", 0, "", "1234", TextHeight},
        RuleRow{"AtfInMillimetres0Point07DeepIsRefused", Atf, kMm, "3", "0.07", false, "", 0, "", "1234", Depth},
        RuleRow{"Mil130EightHundredthsPass", Mil130, kInch, ".080", ".002", false, "", 0, "", "1234", std::nullopt},
        RuleRow{"Mil130TextBelowEightHundredthsIsRefused", Mil130, kInch, ".076", ".002", false, "", 0, "", "1234", TextHeight},
        // .08 in is 2.032 mm: 2.0 mm would pass a millimetre job that fails in inches.
        RuleRow{"Mil130TwoMillimetresIsBelowTheInchFigure", Mil130, kMm, "2", "0.05", false, "", 0, "", "1234", TextHeight},
        RuleRow{"Mil130ModulesOfTheLeastPass", Mil130, kInch, ".124", ".002", true, ".0075", 0, "", "1234", std::nullopt},
        RuleRow{"Mil130ModulesBelowTheLeastAreRefused", Mil130, kInch, ".124", ".002", true, ".007", 0, "", "1234", ModuleSmallest},
        RuleRow{"Mil130ModulesOfTheMostPass", Mil130, kInch, ".124", ".002", true, ".025", 0, "", "1234", std::nullopt},
        RuleRow{"Mil130ModulesAboveTheMostAreRefused", Mil130, kInch, ".124", ".002", true, ".026", 0, "", "1234", ModuleLargest},
        RuleRow{"Mil130ASymbolOfOneInchPasses", Mil130, kInch, ".124", ".002", true, ".025", 40, "", "1234", std::nullopt},
        RuleRow{"Mil130ASymbolOverOneInchIsRefused", Mil130, kInch, ".124", ".002", true, ".025", 44, "", "1234", SymbolSize},
        RuleRow{"Mil130AnIdentifierOfFiftyCharactersPasses", Mil130, kInch, ".124", ".002", true, ".010", 0, std::string(32, 'P'), "100000000000", std::nullopt},
        RuleRow{"Mil130AnIdentifierOfFiftyOneCharactersIsRefused", Mil130, kInch, ".124", ".002", true, ".010", 0, std::string(32, 'P'), "1000000000000", IdentifierLength},
        RuleRow{"AtfHoldsNoCodeLimits", Atf, kInch, ".124", ".003", true, ".05", 44, "", "1234", std::nullopt}),
    [](const ::testing::TestParamInfo<RuleRow>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace serial_engraver
