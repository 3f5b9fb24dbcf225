// The window's table of options: every option the operator sets is one row, and
// the lock during START, the File menu and the lines that show the options are
// made from the rows. An option left out of the table would stay free while the
// written file waits for the reset, and the next START or the preview would take
// a value the file on the disk was not made with.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include "MainWindowFixture.h"
#include "ui/ObjectNames.h"
#include "ui/SaveAsForm.h"
#include "ui/WindowOptions.h"

namespace serial_engraver {

namespace names = object_names;

class OptionTableTest : public QObject, private testing_support::MainWindowFixture {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(openWindow()); }
  void cleanup() { closeWindow(); }

  void everyRowNamesControlsTheWindowHas();
  void everyRowIsLockedFromStartUntilTheReset();
  void theFileMenuOffersEveryOptionDialogOfTheTable();

 private:
  [[nodiscard]] const WindowOptions& options() const { return window_->options(); }
  // Names the row's controls that can be used now.
  [[nodiscard]] QStringList usable(const WindowOption& row) const {
    QStringList names;
    for (QObject* control : options().controlsOf(row)) {
      const auto* widget = qobject_cast<QWidget*>(control);
      const auto* action = qobject_cast<QAction*>(control);
      if ((widget != nullptr && widget->isEnabled()) ||
          (action != nullptr && action->isEnabled())) {
        names << control->objectName();
      }
    }
    return names;
  }
  // Every row's usable controls, as "Row: control".
  [[nodiscard]] QStringList usableControls(LockRule rule) const {
    QStringList names;
    for (const WindowOption& row : options().rows()) {
      if (row.lock == rule) {
        for (const QString& name : usable(row)) {
          names << QLatin1String(row.name) + QStringLiteral(": ") + name;
        }
      }
    }
    return names;
  }
  [[nodiscard]] QStringList allControls() const {
    QStringList names;
    for (const WindowOption& row : options().rows()) {
      for (QObject* control : options().controlsOf(row)) {
        names << QLatin1String(row.name) + QStringLiteral(": ") + control->objectName();
      }
    }
    return names;
  }
};

void OptionTableTest::everyRowNamesControlsTheWindowHas() {
  window_->saveAsFormRemadeIfClosed()->show();  // the one control made only when used
  QVERIFY(options().rows().size() >= 12);
  for (const WindowOption& row : options().rows()) {
    const std::size_t named = row.controls.size() + (row.menuItem != nullptr ? 1 : 0);
    QVERIFY2(named > 0, row.name);
    QVERIFY2(options().controlsOf(row).size() == named,
             qPrintable(QStringLiteral("%1 names a control the window does not have")
                            .arg(QLatin1String(row.name))));
    QVERIFY2(row.menuItem == nullptr || row.choose, row.name);
    QVERIFY2(row.strip == nullptr || row.stripText, row.name);
  }
}

void OptionTableTest::everyRowIsLockedFromStartUntilTheReset() {
  window_->saveAsFormRemadeIfClosed()->show();
  const QStringList all = allControls();
  QCOMPARE(usableControls(LockRule::UntilReset) + usableControls(LockRule::Never), all);
  shortenResetWait();
  pressStart(QStringLiteral("1"));
  QCOMPARE(testing_support::TakeProblems(), QStringList());
  QVERIFY(child<QWidget>(names::kReset)->isVisible());
  QCOMPARE(usableControls(LockRule::UntilReset), QStringList());
  pressReset();
  QCOMPARE(usableControls(LockRule::UntilReset) + usableControls(LockRule::Never), all);
}

void OptionTableTest::theFileMenuOffersEveryOptionDialogOfTheTable() {
  QStringList fromTable;
  for (const WindowOption& row : options().rows()) {
    if (row.menuItem != nullptr) {
      fromTable << QLatin1String(row.menuItem);
    }
  }
  QStringList inMenu;
  const QList<QAction*> bar = window_->menuBar()->actions();
  QMenu* file = bar.value(0)->menu();
  QVERIFY(file);
  for (QAction* item : file->actions()) {
    if (item->objectName() != QLatin1String(names::kJobLogItem) &&
        item->objectName() != QLatin1String(names::kExitItem)) {
      inMenu << item->objectName();
    }
  }
  QCOMPARE(inMenu, fromTable);
}

}  // namespace serial_engraver

QTEST_MAIN(serial_engraver::OptionTableTest)
#include "OptionTableTest.moc"
