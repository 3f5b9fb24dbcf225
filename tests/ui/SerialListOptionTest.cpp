// File > Serials from a List...: a list's serials reach the file START writes in
// place of the counted ones, a list the reader refuses keeps OK disabled naming
// the line, the choice is remembered across a restart, and START reads the file
// again: a list changed or removed since it was chosen is refused, never engraved
// as the window showed it.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "MainWindowFixture.h"
#include "generator/PrepareJob.h"
#include "generator/ProgramWriter.h"
#include "ui/ObjectNames.h"

namespace serial_engraver {

namespace names = object_names;
using testing_support::TakeProblems;

namespace {

// What the generator writes for a job of the window's defaults engraving `texts`.
QByteArray ExpectedProgram(const std::vector<std::string>& texts) {
  JobSettings settings;
  settings.serial_list = texts;
  PrepareResult prepared = PrepareJob(settings);
  auto* job = std::get_if<PreparedJob>(&prepared);
  // A refused preparation returns a marker that no written program can equal, so the byte
  // comparison in the calling test fails and prints the marker instead of dereferencing a null
  // job.
  if (job == nullptr) {
    return QByteArray("<not prepared>");
  }
  // The program goes through a string stream into a QByteArray with no text conversion, so it can
  // be compared byte for byte with the file read back from disk.
  std::ostringstream out;
  WriteProgram(out, *job);
  const std::string text = out.str();
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// init opens the main window before every test slot and cleanup closes it after, so each test
// starts from openWindow's state; restartWindow inside a test is what shows a choice surviving a
// restart.
class SerialListOptionTest : public QObject, private testing_support::MainWindowFixture {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(openWindow()); }
  void cleanup() { closeWindow(); }

  void aListsSerialsReachTheWrittenFile_data();
  void aListsSerialsReachTheWrittenFile();
  void aListTheReaderRefusesKeepsOkDisabledNamingTheLine_data();
  void aListTheReaderRefusesKeepsOkDisabledNamingTheLine();
  void theListIsRememberedAcrossARestart();
  void aRememberedListThatIsGoneIsRefusedAtStart();
  void aListChangedAfterItWasChosenIsRefusedAtStart_data();
  void aListChangedAfterItWasChosenIsRefusedAtStart();
  void theListIsLockedDuringStartAndOffCountsAgain();
  void serialsEngravedBeforeAreAskedAbout_data();
  void serialsEngravedBeforeAreAskedAbout();

 private:
  QString output() const { return window_->outputLocation().file_path; }
  QLabel* statusLine() const { return child<QLabel>(names::kJobLogLocationShown); }
  // The list lives in the fixture's home directory under the name the summaries quote,
  // "serials.csv".
  QString listPath() const { return home_->filePath(QStringLiteral("serials.csv")); }
  // Truncate makes a second call replace the list whole, which is how the tests change a list
  // after it was chosen. A failed QVERIFY here returns only from this helper, not from the test.
  void writeList(const QByteArray& bytes) const {
    QFile file(listPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  // Returns null when the dialog is not found or never shown, so callers QVERIFY the result before
  // using it.
  QDialog* openDialog() {
    child<QAction>(names::kSerialListItem)->trigger();
    auto* open = child<QDialog>(names::kSerialListDialog);
    return open != nullptr && QTest::qWaitForWindowExposed(open) ? open : nullptr;
  }
  // Selecting all and deleting clears the remembered text, and typing key by key runs the dialog's
  // checks as an operator's keys would. The QCOMPARE catches a field that dropped or refused any
  // character.
  static void typeOver(QLineEdit* entry, const QString& text) {
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Delete);
    QTest::keyClicks(entry, text);
    QCOMPARE(entry->text(), text);
  }
  // Opens the dialog and fills it with the list file and the column; left open.
  QDialog* fillDialog(const QString& file, const QString& column) {
    QDialog* dialog = openDialog();
    if (dialog == nullptr) {
      return nullptr;
    }
    auto* on = dialog->findChild<QRadioButton*>(names::kSerialListOn);
    // The click lands 6 pixels in from the left at mid-height rather than at the widget's centre.
    QTest::mouseClick(on, Qt::LeftButton, {}, QPoint(6, on->height() / 2));
    typeOver(dialog->findChild<QLineEdit*>(names::kSerialListFile), file);
    typeOver(dialog->findChild<QLineEdit*>(names::kSerialListColumn), column);
    return dialog;
  }
  void chooseList(const QString& column) {
    QDialog* dialog = fillDialog(listPath(), column);
    QVERIFY(dialog);
    const QString problem = dialog->findChild<QLabel*>(names::kSerialListProblem)->text();
    // The dialog's problem line becomes the failure message, so a list the reader refuses shows
    // why OK did not take it.
    QVERIFY2(pressOk(dialog), qPrintable(problem));
  }
  // Looks among visible top-level widgets for the one named "RepeatQuestion"; null when none is
  // shown, or when that widget is not a QMessageBox.
  static QMessageBox* repeatQuestion() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() == QLatin1String("RepeatQuestion") && widget->isVisible()) {
        return qobject_cast<QMessageBox*>(widget);
      }
    }
    return nullptr;
  }
  // Clicks the real START button, unlike the fixture's pressStart, which is called with a starting
  // number.
  void pressStartButton() { QTest::mouseClick(child<QPushButton>(names::kStart), Qt::LeftButton); }
};

void SerialListOptionTest::aListsSerialsReachTheWrittenFile_data() {
  QTest::addColumn<QByteArray>("list");
  QTest::addColumn<QString>("column");
  QTest::addColumn<QStringList>("texts");
  QTest::addColumn<QString>("summary");
  QTest::addColumn<QString>("line");
  // An empty column means one serial per line; the summary is the dialog's label and the last
  // column a whole line of the status tooltip.
  QTest::newRow("one serial a line") << QByteArray("A-1\nA-2\nA-3\n") << QString()
                                     << QStringList{"A-1", "A-2", "A-3"} << "3 serials: A-1 to A-3"
                                     << "Serials: 3 from serials.csv (A-1 to A-3)";
  // The header names the column, a quoted field keeps its space, and CR LF line ends are read as
  // line ends.
  QTest::newRow("a CSV column, quoted, CR LF")
      << QByteArray("id,serial,lot\r\n1,\"B 7\",L1\r\n2,B-8,L1\r\n") << "serial"
      << QStringList{"B 7", "B-8"} << "2 serials: B 7 to B-8"
      << "Serials: 2 from serials.csv (B 7 to B-8)";
  // Blank lines after the last serial are accepted, while one followed by more serials is refused
  // below.
  QTest::newRow("a single serial, blank lines after it")
      << QByteArray("X-900\n\n\n") << QString() << QStringList{"X-900"} << "1 serial: X-900"
      << "Serials: 1 from serials.csv (X-900)";
}

void SerialListOptionTest::aListsSerialsReachTheWrittenFile() {
  QFETCH(QByteArray, list);
  QFETCH(QString, column);
  QFETCH(QStringList, texts);
  QFETCH(QString, summary);
  QFETCH(QString, line);
  writeList(list);
  QDialog* dialog = fillDialog(listPath(), column);
  QVERIFY(dialog);
  QCOMPARE(dialog->findChild<QLabel*>(names::kSerialListSummary)->text(), summary);
  QVERIFY(pressOk(dialog));

  // The counting entries show the list and cannot be typed in.
  QCOMPARE(startingNumber()->text(), texts.first());
  QCOMPARE(numberofPlates()->text(), QString::number(texts.size()));
  QVERIFY(!startingNumber()->isEnabled());
  QVERIFY(!numberofPlates()->isEnabled());
  // Split at line breaks so the expected line must match a whole tooltip line, not part of one.
  QVERIFY2(statusLine()->toolTip().split(QLatin1Char('\n')).contains(line),
           qPrintable(statusLine()->toolTip()));

  pressStartButton();
  QCOMPARE(TakeProblems(), QStringList());
  const QByteArray written = readAll(output());
  std::vector<std::string> expected;
  for (const QString& text : texts) {
    expected.push_back(text.toStdString());
    QVERIFY2(written.contains(text.toUtf8()), written.constData());
  }
  // Beyond each text being present, the whole file must equal what the generator writes for the
  // list alone.
  QCOMPARE(written, ExpectedProgram(expected));
}

void SerialListOptionTest::aListTheReaderRefusesKeepsOkDisabledNamingTheLine_data() {
  QTest::addColumn<QByteArray>("list");  // nothing: no file at all
  QTest::addColumn<QString>("column");
  QTest::addColumn<QString>("problem");  // the start of the red line, after the path
  QTest::newRow("a character that cannot be engraved on line 3")
      << QByteArray("A-1\nA-2\nA!3\nA-4\n") << QString() << "line 3 of <list>: the character \"!\"";
  QTest::newRow("line 4 repeats line 2") << QByteArray("A-1\nA-2\nA-3\nA-2\n") << QString()
                                         << "line 4 of <list>: the serial is the one on line 2";
  QTest::newRow("a blank line with serials after it")
      << QByteArray("A-1\n\nA-3\n") << QString() << "line 2 of <list>: the line is blank";
  QTest::newRow("a column the header does not name")
      << QByteArray("id,sn\n1,A-1\n") << "serial"
      << "line 1 of <list>: the header has no column";
  QTest::newRow("a row without the column's field")
      << QByteArray("id,serial\n1,A-1\n2\n") << "serial"
      << "line 3 of <list>: the row has no field";
  QTest::newRow("no serial at all")
      << QByteArray("\n") << QString() << "<list>: the list holds no serial";
  // An empty list column skips writeList, so this row needs serials.csv to be absent from the home
  // directory.
  QTest::newRow("no such file") << QByteArray() << QString()
                                << "the serial list <list> cannot be read";
}

void SerialListOptionTest::aListTheReaderRefusesKeepsOkDisabledNamingTheLine() {
  QFETCH(QByteArray, list);
  QFETCH(QString, column);
  QFETCH(QString, problem);
  if (!list.isEmpty()) {
    writeList(list);
  }
  QDialog* dialog = fillDialog(listPath(), column);
  QVERIFY(dialog);
  const QString said = dialog->findChild<QLabel*>(names::kSerialListProblem)->text();
  // The dialog names the path with the platform's separators, so the expected text is built the
  // same way.
  problem.replace(QStringLiteral("<list>"), QDir::toNativeSeparators(listPath()));
  QVERIFY2(said.startsWith(problem), qPrintable(said));
  // Refusal leaves nothing applied: OK is disabled, no summary, OK does not close the dialog, and
  // counting stays typeable.
  QVERIFY(!okOf(dialog)->isEnabled());
  QCOMPARE(dialog->findChild<QLabel*>(names::kSerialListSummary)->text(), QString());
  QVERIFY(!pressOk(dialog));
  QVERIFY(startingNumber()->isEnabled());
}

void SerialListOptionTest::theListIsRememberedAcrossARestart() {
  writeList("lot,serial\nL1,C-10\nL1,C-11\nL2,C-12\n");
  chooseList(QStringLiteral("serial"));
  restartWindow();
  QCOMPARE(startingNumber()->text(), QStringLiteral("C-10"));
  QCOMPARE(numberofPlates()->text(), QStringLiteral("3"));
  QVERIFY(!startingNumber()->isEnabled());
  QVERIFY(statusLine()->toolTip().contains(
      QStringLiteral("Serials: 3 from serials.csv (C-10 to C-12)")));
  QDialog* dialog = openDialog();
  QVERIFY(dialog);
  QVERIFY(dialog->findChild<QRadioButton*>(names::kSerialListOn)->isChecked());
  // The field shows native separators; converting back lets it compare with listPath's forward
  // slashes.
  QCOMPARE(
      QDir::fromNativeSeparators(dialog->findChild<QLineEdit*>(names::kSerialListFile)->text()),
      listPath());
  QCOMPARE(dialog->findChild<QLineEdit*>(names::kSerialListColumn)->text(),
           QStringLiteral("serial"));
  dialog->reject();

  pressStartButton();
  QCOMPARE(TakeProblems(), QStringList());
  QCOMPARE(readAll(output()), ExpectedProgram({"C-10", "C-11", "C-12"}));
}

// The list stays chosen when its file is gone by the next run: the window says so,
// offers no number to count from, and START refuses it rather than count.
void SerialListOptionTest::aRememberedListThatIsGoneIsRefusedAtStart() {
  writeList("C-10\nC-11\n");
  chooseList(QString());
  QVERIFY(QFile::remove(listPath()));
  restartWindow();
  QCOMPARE(startingNumber()->text(), QString());
  // No placeholder either: the window offers no number to count from while the list is unreadable.
  QCOMPARE(startingNumber()->placeholderText(), QString());
  QVERIFY(!startingNumber()->isEnabled());
  QVERIFY2(statusLine()->toolTip().contains(
               QStringLiteral("Serials: from serials.csv (cannot be read now)")),
           qPrintable(statusLine()->toolTip()));
  // START stays enabled so the refusal comes from START reading the file, not from a disabled
  // button.
  QVERIFY(child<QPushButton>(names::kStart)->isEnabled());
  pressStartButton();
  const QStringList said = TakeProblems();
  QCOMPARE(said.size(), 1);
  QVERIFY2(said.first().startsWith(QStringLiteral("The serial list ") +
                                   QDir::toNativeSeparators(listPath()) +
                                   QStringLiteral(" cannot be read")),
           qPrintable(said.first()));
  // "<missing>" is what readAll gives here when no file was written.
  QCOMPARE(readAll(output()), QByteArray("<missing>"));
}

void SerialListOptionTest::aListChangedAfterItWasChosenIsRefusedAtStart_data() {
  QTest::addColumn<QByteArray>("changed");  // nothing: the file removed
  QTest::addColumn<QString>("problem");
  QTest::addColumn<QStringList>("next");  // what a second START engraves; none: refused again
  QTest::newRow("a bad line written into it")
      << QByteArray("A-1\nA-2\nA_3\n") << "Line 3 of <list>: the character \"_\"" << QStringList();
  QTest::newRow("removed") << QByteArray() << "The serial list <list> cannot be read"
                           << QStringList();
  // A valid list with other serials is still refused at the first START, whose problem begins "The
  // list of serials ", and the entries then show the new list; the second START engraves it.
  QTest::newRow("other serials: shown first, engraved at the next START")
      << QByteArray("D-1\nD-2\n") << "The list of serials " << QStringList{"D-1", "D-2"};
}

void SerialListOptionTest::aListChangedAfterItWasChosenIsRefusedAtStart() {
  QFETCH(QByteArray, changed);
  QFETCH(QString, problem);
  QFETCH(QStringList, next);
  writeList("A-1\nA-2\nA-3\n");
  chooseList(QString());
  if (changed.isEmpty()) {
    QVERIFY(QFile::remove(listPath()));
  } else {
    writeList(changed);
  }
  pressStartButton();
  const QStringList said = TakeProblems();
  problem.replace(QStringLiteral("<list>"), QDir::toNativeSeparators(listPath()));
  QCOMPARE(said.size(), 1);
  QVERIFY2(said.first().startsWith(problem), qPrintable(said.first()));
  QCOMPARE(readAll(output()), QByteArray("<missing>"));
  QVERIFY(startingNumber()->isVisible());

  // A second START checks whether the refusal lasts: a bad or removed file is refused again.
  pressStartButton();
  if (next.isEmpty()) {
    QCOMPARE(TakeProblems().size(), 1);
    QCOMPARE(readAll(output()), QByteArray("<missing>"));
    return;
  }
  QCOMPARE(TakeProblems(), QStringList());
  QCOMPARE(startingNumber()->text(), next.first());
  std::vector<std::string> expected;
  for (const QString& text : next) {
    expected.push_back(text.toStdString());
  }
  QCOMPARE(readAll(output()), ExpectedProgram(expected));
}

void SerialListOptionTest::theListIsLockedDuringStartAndOffCountsAgain() {
  writeList("A-1\nA-2\n");
  window_->setFixedDigits(6);
  // Set before choosing the list, so the check after turning it off shows both settings were kept,
  // not lost.
  window_->setSerialFormat("SN-{N}");
  chooseList(QString());
  // Neither shapes a listed text: neither is shown while the list is chosen.
  QVERIFY(child<QLabel>(names::kFixedDigitsShown)->text().isEmpty());
  QVERIFY(child<QLabel>(names::kSerialFormatShown)->text().isEmpty());
  // The list's menu item must be locked while the written file waits for the reset.
  checkLockedWhileTheFileWaits({QLatin1String(names::kSerialListItem)}, QString());
  // After the reset the entries still show the list.
  QCOMPARE(startingNumber()->text(), QStringLiteral("A-1"));
  QVERIFY(!startingNumber()->isEnabled());

  QDialog* dialog = openDialog();
  QVERIFY(dialog);
  auto* off = dialog->findChild<QRadioButton*>(names::kSerialListOff);
  QTest::mouseClick(off, Qt::LeftButton, {}, QPoint(6, off->height() / 2));
  QVERIFY(pressOk(dialog));
  QVERIFY(startingNumber()->isEnabled());
  QCOMPARE(startingNumber()->text(), QString());
  // Turning the list off empties the Starting Number and puts the plate count back to 10.
  QCOMPARE(numberofPlates()->text(), QStringLiteral("10"));
  QVERIFY(!statusLine()->toolTip().contains(QStringLiteral("Serials:")));
  QCOMPARE(child<QLabel>(names::kFixedDigitsShown)->text(),
           QStringLiteral("Fixed Number of Digits: 6"));
  QCOMPARE(child<QLabel>(names::kSerialFormatShown)->text(), QStringLiteral("Serial Format: SN-{N}"));
}

// The job log guards a list's serials as it guards counted ones: a serial any
// earlier job engraved, listed or counted, is named before anything is written.
void SerialListOptionTest::serialsEngravedBeforeAreAskedAbout_data() {
  QTest::addColumn<QByteArray>("first");  // nothing: a counted job of 5 to 14
  QTest::addColumn<QByteArray>("second");
  QTest::addColumn<QString>("question");   // its start
  QTest::addColumn<QStringList>("texts");  // the second list's
  QTest::newRow("the same list again")
      << QByteArray("A-1\nA-2\nA-3\n") << QByteArray("A-1\nA-2\nA-3\n")
      << "The numbers A-1, A-2 and A-3 were engraved before, by:"
      << QStringList{"A-1", "A-2", "A-3"};
  QTest::newRow("one serial of a new list")
      << QByteArray("A-1\nA-2\nA-3\n") << QByteArray("B-1\nA-2\nB-3\n")
      << "The number A-2 was engraved before, by:" << QStringList{"B-1", "A-2", "B-3"};
  // pressStart("5") counts 5 to 14, which includes 7, while X-1 is new, so only 7 is named.
  QTest::newRow("a listed serial a counted job engraved")
      << QByteArray() << QByteArray("X-1\n7\n")
      << "The number 7 was engraved before, by:" << QStringList{"X-1", "7"};
}

void SerialListOptionTest::serialsEngravedBeforeAreAskedAbout() {
  QFETCH(QByteArray, first);
  QFETCH(QByteArray, second);
  QFETCH(QString, question);
  QFETCH(QStringList, texts);
  shortenResetWait();
  if (first.isEmpty()) {
    pressStart(QStringLiteral("5"));
  } else {
    writeList(first);
    chooseList(QString());
    pressStartButton();
  }
  QCOMPARE(TakeProblems(), QStringList());
  // The reset is needed before the second START, since a written file waiting for it locks the
  // job.
  pressReset();

  writeList(second);
  chooseList(QString());
  pressStartButton();
  // The question must be on screen before anything is written; pressing EngraveAgain then lets
  // START write the second list's program, compared whole below.
  QMessageBox* box = repeatQuestion();
  QVERIFY2(box != nullptr, "no question before engraving a serial again");
  QVERIFY2(box->text().startsWith(question), qPrintable(box->text()));
  QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("EngraveAgain")), Qt::LeftButton);
  QCOMPARE(TakeProblems(), QStringList());
  std::vector<std::string> expected;
  for (const QString& text : texts) {
    expected.push_back(text.toStdString());
  }
  QCOMPARE(readAll(output()), ExpectedProgram(expected));
}

}  // namespace serial_engraver

// QTEST_MAIN builds the application and runs every private slot; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(serial_engraver::SerialListOptionTest)
#include "SerialListOptionTest.moc"
