// The Controller menu: three exclusive profiles between Preview and Help; the
// choice decides what START writes and what the preview reads back and names,
// and it is remembered from one run of the window to the next.
#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTest>
#include <sstream>

#include "MainWindowFixture.h"
#include "WindowTestSupport.h"
#include "generator/PrepareJob.h"
#include "generator/ProgramWriter.h"
#include "preview/PlatePreview.h"
#include "ui/MainWindow.h"
#include "ui/ObjectNames.h"
#include "ui/PreviewWindow.h"

// Registers ControllerProfile with Qt's meta-type system, so it can serve as a QTest data column
// and be read back with QFETCH in the data-driven test below.
Q_DECLARE_METATYPE(serial_engraver::ControllerProfile)

namespace serial_engraver {

using testing_support::Named;
using testing_support::TakeProblems;

// QTest calls init before and cleanup after every test function and every data row, so each row
// gets its own window; only what the window keeps in the home folder can carry over between
// openings.
class ControllerMenuTest : public QObject, public testing_support::MainWindowFixture {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(openWindow()); }
  void cleanup() { closeWindow(); }

  void menuOffersTheThreeProfilesOneAtATime();
  void choosingAProfileChangesWhatStartWritesAndWhatThePreviewDraws_data();
  void choosingAProfileChangesWhatStartWritesAndWhatThePreviewDraws();
  void theChoiceSurvivesARestart();
  void theZDirectionIsRememberedForEachProfileAndStartsWithItsConvention();
  void choicesAreLockedWhileTheWrittenFileWaitsForResetAndFreeAfterIt_data();
  void choicesAreLockedWhileTheWrittenFileWaitsForResetAndFreeAfterIt();

 private:
  // Looks up the menu action whose object name is the controller prefix followed by the short
  // name; for example, "grbl" gives the prefix plus "grbl".
  QAction* item(const char* name) const {
    return child<QAction>(
        qPrintable(QLatin1String(object_names::kControllerItemPrefix) + QLatin1String(name)));
  }
  // Collects the short names of the checked items in menu order. Comparing the result with a
  // one-name list also fails when no item is checked or when two are.
  QStringList checkedItems() const {
    QStringList names;
    for (const char* name : {"standard", "linuxcnc", "grbl"}) {
      if (item(name) != nullptr && item(name)->isChecked()) {
        names << QLatin1String(name);
      }
    }
    return names;
  }
  QRadioButton* zOption(ZDirection direction) const {
    // Index 0 of kZOptions is the plus button and index 1 is the minus button.
    return child<QRadioButton>(object_names::kZOptions[direction == ZDirection::Plus ? 0 : 1]);
  }
  // The checked Z option, as the job would take it.
  QString zShown() const {
    // Yields an empty string when neither button is checked, so a comparison also fails when the
    // window shows no direction.
    return zOption(ZDirection::Plus)->isChecked()    ? QStringLiteral("plus")
           : zOption(ZDirection::Minus)->isChecked() ? QStringLiteral("minus")
                                                     : QString();
  }
  // START writes Engraving_M2.GC in the test's home folder; comparing the whole file with
  // expectedProgram checks every byte.
  QByteArray written() const { return readAll(home_->filePath(QStringLiteral("Engraving_M2.GC"))); }
  static QByteArray expectedProgram(ControllerProfile profile) {
    JobSettings job;
    job.starting_number = "1234";
    job.controller = profile;
    job.zdirection = DefaultZDirectionFor(profile);  // the window's first choice
    std::ostringstream out;
    // std::get throws if PrepareJob refuses the job, so a refusal cannot pass as an empty program.
    WriteProgram(out, std::get<PreparedJob>(PrepareJob(job)));
    return QByteArray::fromStdString(out.str());
  }

};

void ControllerMenuTest::menuOffersTheThreeProfilesOneAtATime() {
  QStringList bar;
  for (QAction* entry : window_->menuBar()->actions()) {
    bar << entry->text();
  }
  // Titles are compared with their '&' mnemonic marks: Controller must sit right after Preview,
  // and Help right after Controller.
  QCOMPARE(bar.indexOf(QStringLiteral("&Controller")), bar.indexOf(QStringLiteral("&Preview")) + 1);
  QCOMPARE(bar.indexOf(QStringLiteral("&Help")), bar.indexOf(QStringLiteral("&Controller")) + 1);

  auto* menu = child<QMenu>(object_names::kControllerMenu);
  QVERIFY(menu);
  QStringList captions;
  for (QAction* entry : menu->actions()) {
    // Every item must be checkable and belong to an exclusive group; that is what makes each
    // trigger below uncheck the previous choice.
    QVERIFY(entry->isCheckable());
    QVERIFY(entry->actionGroup() != nullptr && entry->actionGroup()->isExclusive());
    captions << entry->text();
  }
  QCOMPARE(captions, (QStringList{"&M98 sub-programs (Mach, Fanuc-style)", "&LinuxCNC",
                                  "&GRBL (grblHAL, FluidNC; no sub-programs)"}));
  QCOMPARE(checkedItems(), QStringList{"standard"});  // a new user starts with the standard file
  item("grbl")->trigger();
  QCOMPARE(checkedItems(), QStringList{"grbl"});
  item("linuxcnc")->trigger();
  QCOMPARE(checkedItems(), QStringList{"linuxcnc"});
}

void ControllerMenuTest::choosingAProfileChangesWhatStartWritesAndWhatThePreviewDraws_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<ControllerProfile>("profile");
  QTest::addColumn<QString>("shownAs");  // the profile's one name: menu, window, preview
  QTest::newRow("standard") << "standard" << ControllerProfile::Standard << "M98 sub-programs";
  QTest::newRow("linuxcnc") << "linuxcnc" << ControllerProfile::LinuxCnc << "LinuxCNC";
  QTest::newRow("grbl") << "grbl" << ControllerProfile::Grbl << "GRBL";
}

void ControllerMenuTest::choosingAProfileChangesWhatStartWritesAndWhatThePreviewDraws() {
  QFETCH(QString, name);
  QFETCH(ControllerProfile, profile);
  QFETCH(QString, shownAs);
  // Away from the profile first, so that the choice is a change the preview must follow.
  item(profile == ControllerProfile::Grbl ? "linuxcnc" : "grbl")->trigger();
  // The preview opens before the number is typed, so it is already showing when the profile
  // changes.
  child<QAction>(object_names::kPreviewItem)->trigger();
  PreviewWindow* preview = window_->previewWindow();
  QVERIFY(preview);
  QTest::keyClicks(startingNumber(), QStringLiteral("1234"));
  item(qPrintable(name))->trigger();
  // Two passes are made so that work posted while handling the first pass also runs before the
  // preview is read.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();

  QVERIFY(preview->outcome().preview.has_value());
  QCOMPARE(preview->outcome().preview->controller, profile);
  const QString info = Named<QLabel>(preview, "PlateInfo")->text();
  // The caption ends with "for " plus the profile's name, for example "for LinuxCNC"; the caption
  // is printed if it does not.
  QVERIFY2(info.endsWith(QStringLiteral("for ") + shownAs), qPrintable(info));
  QVERIFY2(item(qPrintable(name))->text().startsWith(QLatin1Char('&') + shownAs),
           qPrintable(item(qPrintable(name))->text()));
  QCOMPARE(child<QLabel>(object_names::kControllerShown)->text(),
           QStringLiteral("Controller: ") + shownAs);

  // The field is emptied before pressStart is given 1234 again.
  startingNumber()->clear();
  pressStart(QStringLiteral("1234"));
  QCOMPARE(TakeProblems(), QStringList());
  QCOMPARE(written(), expectedProgram(profile));
}

void ControllerMenuTest::theChoiceSurvivesARestart() {
  item("linuxcnc")->trigger();
  restartWindow();  // the operator closes the window; the home folder stays
  // The reopened window checks "linuxcnc" without a new trigger, and START writes that profile's
  // program.
  QCOMPARE(checkedItems(), QStringList{"linuxcnc"});
  pressStart(QStringLiteral("1234"));
  QCOMPARE(TakeProblems(), QStringList());
  QCOMPARE(written(), expectedProgram(ControllerProfile::LinuxCnc));
}

void ControllerMenuTest::theZDirectionIsRememberedForEachProfileAndStartsWithItsConvention() {
  QCOMPARE(zShown(), QStringLiteral("plus"));  // the standard profile keeps +Z into the work
  // This minus is stored for the standard profile and comes back when that profile is chosen again
  // later.
  QTest::mouseClick(zOption(ZDirection::Minus), Qt::LeftButton);
  item("linuxcnc")->trigger();
  QCOMPARE(zShown(), QStringLiteral("minus"));  // LinuxCNC's convention on first use
  item("grbl")->trigger();
  QCOMPARE(zShown(), QStringLiteral("minus"));
  QTest::mouseClick(zOption(ZDirection::Plus), Qt::LeftButton);  // a machine wired the other way
  item("standard")->trigger();
  QCOMPARE(zShown(), QStringLiteral("minus"));
  item("grbl")->trigger();
  QCOMPARE(zShown(), QStringLiteral("plus"));

  // The unusual choice is said in the preview's caption.
  child<QAction>(object_names::kPreviewItem)->trigger();
  QTest::keyClicks(startingNumber(), QStringLiteral("1234"));
  // Retried until the caption changes, because the preview follows the typed number after a delay;
  // with "grbl" set to plus, the caption names the direction as unusual.
  QTRY_VERIFY2(Named<QLabel>(window_->previewWindow(), "PlateInfo")
                   ->text()
                   .endsWith(QStringLiteral("for GRBL; into the work: +Z, unusual for GRBL")),
               qPrintable(Named<QLabel>(window_->previewWindow(), "PlateInfo")->text()));
  startingNumber()->clear();

  restartWindow();
  // After the restart, "grbl" is still the choice and still shows the plus it was given;
  // "linuxcnc" keeps its own minus.
  QCOMPARE(zShown(), QStringLiteral("plus"));  // GRBL, as chosen last, with its +Z
  item("linuxcnc")->trigger();
  QCOMPARE(zShown(), QStringLiteral("minus"));
  pressStart(QStringLiteral("1234"));
  QCOMPARE(TakeProblems(), QStringList());
  QCOMPARE(written(), expectedProgram(ControllerProfile::LinuxCnc));
}

void ControllerMenuTest::choicesAreLockedWhileTheWrittenFileWaitsForResetAndFreeAfterIt_data() {
  QTest::addColumn<QString>("choice");
  QTest::newRow("the Controller menu") << QString::fromLatin1(object_names::kControllerMenu);
  QTest::newRow("Fixed Number of Digits") << QString::fromLatin1(object_names::kFixedDigitsItem);
}

void ControllerMenuTest::choicesAreLockedWhileTheWrittenFileWaitsForResetAndFreeAfterIt() {
  QFETCH(QString, choice);
  checkLockedWhileTheFileWaits({choice}, QStringLiteral("1234"));
  // Whatever the helper does to the named control while the file waits, the file it leaves is
  // still the standard profile's program, which a new window starts with.
  QCOMPARE(written(), expectedProgram(ControllerProfile::Standard));
}

}  // namespace serial_engraver

QTEST_MAIN(serial_engraver::ControllerMenuTest)
#include "ControllerMenuTest.moc"
