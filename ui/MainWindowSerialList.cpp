// The row of the window's table of options for a list of serials: File > Serials
// from a List..., its line in the status line, and what the Starting Number and
// Number of Plates show while a list is chosen. The list is read again at START:
// a file changed or removed since it was read is refused, never engraved as the
// window showed it.
#include <QLineEdit>
#include <QString>
#include <string>
#include <vector>

#include "ui/EntryChecks.h"
#include "ui/MainWindow.h"
#include "ui/ObjectNames.h"
#include "ui/QtText.h"
#include "ui/SerialListDialog.h"
#include "ui/SerialListSetting.h"
#include "ui/StartCycle.h"

namespace serial_engraver {
namespace {

namespace names = object_names;

// The reader's words begin a sentence here: "Line 7 of serials.csv: ...".
QString Sentence(QString words) {
  if (!words.isEmpty()) {
    words[0] = words[0].toUpper();
  }
  return words.endsWith(QLatin1Char('.')) ? words : words + QLatin1Char('.');
}

}  // namespace

void MainWindow::makeSerialListRow() {
  options_.add(WindowOption::Dialog("Serial List", tr("Serials from a Lis&t..."),
                                    names::kSerialListItem,
                                    [this] {
                                      OpenOptionDialog<SerialListDialog>(
                                          this, serialList_,
                                          [this](const SerialListChoice& choice,
                                                 const std::vector<std::string>& texts) {
                                            setSerialList(choice, texts);
                                          });
                                    })
                   .shownIn(
                       names::kJobLogLocationShown,
                       [this] { return SerialListLine(serialList_, settings_.serial_list); }, true)
                   .loadedBy([this] { loadSerialList(); }));
}

void MainWindow::loadSerialList() {
  serialList_ = LoadSerialListChoice();
  settings_.serial_list.clear();
  if (serialList_.chosen()) {
    // A list that cannot be read now stays chosen: START says why it refuses it.
    (void)ReadSerialListFile(serialList_, settings_.serial_list);
  }
  showSerialList();
}

void MainWindow::setSerialList(const SerialListChoice& choice,
                               const std::vector<std::string>& texts) {
  SaveSerialListChoice(choice);
  serialList_ = choice;
  take([&texts](JobSettings& job) { job.serial_list = texts; });
  showSerialList();
}

void MainWindow::showSerialList() {
  const bool listed = serialList_.chosen();
  const bool locked = cycle_ != nullptr && cycle_->locked();
  if (listed) {
    const std::vector<std::string>& texts = settings_.serial_list;
    startingNumber_->setText(texts.empty() ? QString() : FromStd(texts.front()));
    plateCount_->setText(texts.empty() ? QString() : QString::number(texts.size()));
    startingNumber_->setPlaceholderText(QString());
    entriesShowList_ = true;
  } else if (entriesShowList_) {
    // Back to counting: the entries as the reset leaves them.
    startingNumber_->clear();
    plateCount_->setText(FromStd(kDefaultPlateCount));
    entriesShowList_ = false;
    showNextSerial();
  }
  startingNumber_->setEnabled(!listed && !locked);
  plateCount_->setEnabled(!listed && !locked);
  checks_->setListed(listed);
}

bool MainWindow::readSerialListForStart(JobSettings& job) {
  if (!serialList_.chosen()) {
    return true;
  }
  std::vector<std::string> texts;
  if (const QString problem = ReadSerialListFile(serialList_, texts); !problem.isEmpty()) {
    report(Sentence(problem));
    return false;
  }
  if (texts != settings_.serial_list) {
    // Engraved only once the operator has seen what it holds now.
    take([&texts](JobSettings& entries) { entries.serial_list = texts; });
    showSerialList();
    report(tr("The list of serials %1 changed since it was read: it now holds %2. Nothing was "
              "written: check the list, then press START again to engrave it.")
               .arg(serialList_.file, SerialListSummary(texts)));
    return false;
  }
  job.serial_list = std::move(texts);
  return true;
}

}  // namespace serial_engraver
