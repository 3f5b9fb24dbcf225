/*
 * Holds the table of rule limits and checks a prepared job against the rows of its chosen rules,
 * in table order, returning the first limit broken. For each row, a lambda picks the job's own
 * figure for that limit, and rows the job has no figure for are skipped. The figure is compared
 * with the row's inch or millimetre limit, chosen by the job's unit, with a tiny slack. A job
 * under no rules is never checked.
 */
#include "rules/MarkingRules.h"

#include <array>

#include "serial/NumberText.h"

namespace serial_engraver {
namespace {

constexpr double kMillimetresPerInch = 25.4;

// Row order is check order, so when a job breaks several limits the breach reported is the
// earliest row here.
constexpr std::array<RuleLimitRow, 7> kLimits{{
    // 1/16 in is 1.5875 mm: 1.6 mm is the stricter.
    {MarkingRules::Atf, RuleLimit::TextHeight, true, 1.0 / 16.0, 1.6, "1/16", "1.6"},
    // .003 in is 0.0762 mm: 0.08 mm is the stricter.
    {MarkingRules::Atf, RuleLimit::Depth, true, 0.003, 0.08, ".003", "0.08"},
    // .08 in is 2.032 mm, stricter than 2.0 mm.
    {MarkingRules::Mil130, RuleLimit::TextHeight, true, 0.08, 0.08 * kMillimetresPerInch, ".08",
     "2.032"},
    {MarkingRules::Mil130, RuleLimit::ModuleSmallest, true, 0.0075, 0.0075 * kMillimetresPerInch,
     ".0075", "0.1905"},
    {MarkingRules::Mil130, RuleLimit::ModuleLargest, false, 0.025, 0.025 * kMillimetresPerInch,
     ".025", "0.635"},
    {MarkingRules::Mil130, RuleLimit::SymbolSize, false, 1.0, kMillimetresPerInch, "1", "25.4"},
    {MarkingRules::Mil130, RuleLimit::IdentifierLength, false, 50.0, 50.0, "50", "50"},
}};

// A hair of slack for values that went through a typed text.
constexpr double kSlack = 1e-9;

}  // namespace

std::span<const RuleLimitRow> RuleLimits() { return kLimits; }

std::string_view RulesTitle(MarkingRules rules) {
  // Any value other than Atf, None included, gives "MIL-STD-130".
  return rules == MarkingRules::Atf ? "ATF" : "MIL-STD-130";
}

std::optional<RuleBreach> CheckMarkingRules(const JobSettings& entries, const PreparedJob& job,
                                            const std::optional<CodeSurvey>& survey) {
  if (entries.rules == MarkingRules::None) {
    return std::nullopt;
  }
  // The job's value for a limit, or nothing where the job has none (no code).
  const auto value_of = [&](RuleLimit limit) -> std::optional<double> {
    switch (limit) {
      case RuleLimit::TextHeight:
        return job.full.value;
      case RuleLimit::Depth:
        // Depth comes from the typed entry, so text that starts with no digit reads as 0 and
        // breaks the ATF least depth.
        return LeadingNumber(entries.depth);
      case RuleLimit::ModuleSmallest:
      case RuleLimit::ModuleLargest:
        return job.code ? std::optional<double>(job.code->module) : std::nullopt;
      case RuleLimit::SymbolSize:
        // The symbol's side is its row count times the module: 24 rows at 0.02 in give 0.48 in,
        // inside the 1 in most.
        return job.code && survey ? std::optional<double>(survey->rows * job.code->module)
                                  : std::nullopt;
      case RuleLimit::IdentifierLength:
        return survey ? std::optional<double>(static_cast<double>(survey->identifier_length))
                      : std::nullopt;
    }
    // Reached only for a limit value outside the listed enumerators.
    return std::nullopt;
  };
  for (const RuleLimitRow& row : kLimits) {
    if (row.rules != entries.rules) {
      continue;
    }
    const std::optional<double> value = value_of(row.limit);
    if (!value) {
      continue;
    }
    // In millimetres the MIL-STD-130 text height is 2.032, so a job with 2.0 mm text breaks it
    // although 2.0 mm is the rule's own figure.
    const double limit = entries.units == Units::Millimetre ? row.millimetres : row.inches;
    // A least value breaks only when more than 1e-9 below its limit, so 0.0625 typed for 1/16 in
    // passes.
    const bool broken = row.least ? *value < limit - kSlack : *value > limit + kSlack;
    if (broken) {
      return RuleBreach{&row, *value, entries.units};
    }
  }
  return std::nullopt;
}

}  // namespace serial_engraver
