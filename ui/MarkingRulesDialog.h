// File > Marking Rules...: the rules the jobs are held to before anything is
// written (none, the firearms rule or MIL-STD-130), each with its limits. START
// refuses a job that breaks the chosen rules, naming the limit.
#pragma once

#include <QString>
#include <array>
#include <functional>

#include "generator/CodeSettings.h"
#include "ui/OptionDialog.h"

class QRadioButton;

namespace serial_engraver {

// The limits of the rules, one a line: "text at least 1/16 in (1.6 mm) high".
[[nodiscard]] QString MarkingRuleLimits(MarkingRules rules);

class MarkingRulesDialog : public OptionDialog {
  Q_OBJECT

 public:
  MarkingRulesDialog(MarkingRules rules, std::function<void(MarkingRules)> chosen,
                     QWidget* parent = nullptr);

 protected:
  [[nodiscard]] QString problem() const override { return {}; }
  void take() override;

 private:
  std::function<void(MarkingRules)> chosen_;
  std::array<QRadioButton*, 3> choices_{};  // MarkingRules' order
};

}  // namespace serial_engraver
