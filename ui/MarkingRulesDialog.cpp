/*
 * Builds the Marking Rules dialog: one radio button for each rule set, and under every set but
 * None the limits it holds. MarkingRuleLimits turns the rows of RuleLimits() for one set into one
 * sentence each through LimitLine, so the dialog shows the same limit text that callers of
 * MarkingRuleLimits get. When the dialog is taken, the checked rule is handed to the caller's
 * callback.
 */
#include "ui/MarkingRulesDialog.h"

#include <QLabel>
#include <QRadioButton>
#include <QStringList>
#include <utility>

#include "rules/MarkingRules.h"
#include "ui/ObjectNames.h"
#include "ui/QtText.h"

namespace serial_engraver {
namespace {

namespace names = object_names;

QString LimitLine(const RuleLimitRow& row) {
  // Both lengths stand side by side: inch_text "1/16" and mm_text "1.6" give "1/16 in (1.6 mm)".
  const QString length =
      MarkingRulesDialog::tr("%1 in (%2 mm)").arg(FromStd(row.inch_text), FromStd(row.mm_text));
  switch (row.limit) {
    case RuleLimit::TextHeight:
      return MarkingRulesDialog::tr("text at least %1 high").arg(length);
    case RuleLimit::Depth:
      return MarkingRulesDialog::tr("text at least %1 deep").arg(length);
    case RuleLimit::ModuleSmallest:
      return MarkingRulesDialog::tr("Data Matrix modules of at least %1").arg(length);
    case RuleLimit::ModuleLargest:
      return MarkingRulesDialog::tr("Data Matrix modules of at most %1").arg(length);
    case RuleLimit::SymbolSize:
      return MarkingRulesDialog::tr("a Data Matrix at most %1 across").arg(length);
    // An identifier limit is a count, not a length. It leaves the switch and uses inch_text alone
    // as the number of characters. Any limit not named above ends on the same line.
    case RuleLimit::IdentifierLength:
      break;
  }
  return MarkingRulesDialog::tr("an identifier of at most %1 characters")
      .arg(FromStd(row.inch_text));
}

}  // namespace

QString MarkingRuleLimits(MarkingRules rules) {
  QStringList lines;
  // Only the rows of the asked rules are kept. With no matching row the result is an empty string.
  for (const RuleLimitRow& row : RuleLimits()) {
    if (row.rules == rules) {
      lines << LimitLine(row);
    }
  }
  return lines.join(QLatin1Char('\n'));
}

MarkingRulesDialog::MarkingRulesDialog(MarkingRules rules, std::function<void(MarkingRules)> chosen,
                                       QWidget* parent)
    : OptionDialog(tr("Marking Rules"), names::kMarkingRulesDialog, names::kMarkingRulesProblem,
                   parent),
      chosen_(std::move(chosen)) {
  auto* about = new QLabel(
      tr("START refuses a job that breaks the chosen rules, before anything is written, and "
         "names the limit."),
      this);
  about->setWordWrap(true);
  addContent(about);

  const std::array<std::pair<QString, const char*>, 3> choices{{
      {tr("&None"), "none"},
      {tr("&ATF: firearms serials"), "atf"},
      {tr("&MIL-STD-130: item identification"), "mil130"},
  }};
  QStringList limits;
  // Index i is both the slot in choices_ and the MarkingRules value, so the three entries must
  // stay in the enum's order.
  for (std::size_t i = 0; i < choices.size(); ++i) {
    choices_[i] = new QRadioButton(choices[i].first, this);
    choices_[i]->setObjectName(QLatin1String(names::kMarkingRulesPrefix) +
                               QLatin1String(choices[i].second));
    addContent(choices_[i]);
    const auto rule = static_cast<MarkingRules>(i);
    if (rule == MarkingRules::None) {
      continue;
    }
    // One limit a line, each short enough to stand whole at any scale.
    auto* words = new QLabel(MarkingRuleLimits(rule), this);
    words->setObjectName(QLatin1String(names::kMarkingRulesLimits) +
                         QLatin1String(choices[i].second));
    // The left margin indents the limits under the text of their button.
    words->setContentsMargins(24, 0, 0, 6);
    addContent(words);
  }
  // The rules passed in choose the button checked at first. Their value indexes choices_ directly,
  // so it must be below 3.
  choices_[static_cast<std::size_t>(rules)]->setChecked(true);
  setMinimumWidth(440);
  recheck();
}

void MarkingRulesDialog::take() {
  // The callback runs once for every checked button, and it passes that button's index as the
  // rule.
  for (std::size_t i = 0; i < choices_.size(); ++i) {
    if (choices_[i]->isChecked()) {
      chosen_(static_cast<MarkingRules>(i));
    }
  }
}

}  // namespace serial_engraver
