// The rows of the window's table of options that say where and how each part is
// marked: the fixture of slots, the Data Matrix beside the text and the marking
// rules. Each is one line of the status line at the bottom of the window while
// it is set.
#include <QString>
#include <utility>

#include "ui/CodeSetting.h"
#include "ui/DataMatrixDialog.h"
#include "ui/FixtureDialog.h"
#include "ui/FixtureSetting.h"
#include "ui/MainWindow.h"
#include "ui/MarkingRulesDialog.h"
#include "ui/ObjectNames.h"
#include "ui/OptionLines.h"

namespace serial_engraver {
namespace {

namespace names = object_names;

}  // namespace

void MainWindow::makeJobLayoutRows() {
  options_.add(
      WindowOption::Dialog("Fixture", tr("F&ixture..."), names::kFixtureItem,
                           [this] {
                             OpenOptionDialog<FixtureDialog>(
                                 this, entries(), fixtureFile_,
                                 [this](const FixtureChoice& choice) { setFixture(choice); });
                           })
          .shownIn(
              names::kJobLogLocationShown, [this] { return FixtureLine(settings_, fixtureFile_); },
              true)
          .loadedBy([this] { loadJobLayout(settings_.units); }));

  options_.add(
      WindowOption::Dialog("Data Matrix", tr("&Data Matrix..."), names::kDataMatrixItem,
                           [this] {
                             OpenOptionDialog<DataMatrixDialog>(
                                 this, entries(),
                                 [this](const CodeSettings& code) { setCode(code); });
                           })
          .shownIn(
              names::kJobLogLocationShown, [this] { return DataMatrixLine(settings_); }, true));

  options_.add(
      WindowOption::Dialog("Marking Rules", tr("&Marking Rules..."), names::kMarkingRulesItem,
                           [this] {
                             OpenOptionDialog<MarkingRulesDialog>(
                                 this, settings_.rules, [this](MarkingRules rules) {
                                   SaveMarkingRules(rules);
                                   take([rules](JobSettings& job) { job.rules = rules; });
                                 });
                           })
          .shownIn(
              names::kJobLogLocationShown, [this] { return MarkingRulesLine(settings_); }, true)
          .loadedBy([this] { settings_.rules = LoadMarkingRules(); }));
}

void MainWindow::loadJobLayout(Units units) {
  // Kept for each unit: a pitch or a module typed in one unit is never read in the other.
  FixtureChoice fixture = LoadFixture(units);
  CodeSettings code = LoadCode(units);
  fixtureFile_ = fixture.slot_file;
  settings_.fixture = std::move(fixture.fixture);
  settings_.code = std::move(code);
}

void MainWindow::setFixture(const FixtureChoice& choice) {
  SaveFixture(settings_.units, choice);
  fixtureFile_ = choice.slot_file;
  take([&choice](JobSettings& job) { job.fixture = choice.fixture; });
}

void MainWindow::setCode(const CodeSettings& code) {
  SaveCode(settings_.units, code);
  take([&code](JobSettings& job) { job.code = code; });
}

}  // namespace serial_engraver
