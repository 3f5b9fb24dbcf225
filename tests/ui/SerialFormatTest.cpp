// File > Serial Format... in the window: the number alone at first, a template
// remembered across a restart and shown above START, refused in the dialog in the
// command line's words, an example of the job's first and last texts as it is
// typed, locked while a written file waits for the reset, and reaching the program
// START writes, the preview and the job log's Find.
#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <string>

#include "MainWindowFixture.h"
#include "cli/RefusalWords.h"
#include "serial/CalendarDate.h"
#include "serial/SerialFormat.h"
#include "ui/JobLogWindow.h"
#include "ui/ObjectNames.h"
#include "ui/PreviewWindow.h"
#include "ui/QtText.h"

namespace serial_engraver {

namespace names = object_names;
using testing_support::Named;

class SerialFormatTest : public QObject, private testing_support::MainWindowFixture {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(openWindow()); }
  void cleanup() { closeWindow(); }

  void theNumberAloneAtFirstAndAFormatRememberedAcrossARestart();
  void theDialogRefusesWhatTheCommandLineRefuses_data();
  void theDialogRefusesWhatTheCommandLineRefuses();
  void theExampleShowsTheJobsFirstAndLastTextsAsTyped_data();
  void theExampleShowsTheJobsFirstAndLastTextsAsTyped();
  void aFieldButtonPutsItsFieldAtTheCursor();
  void theFormatIsLockedWhileAWrittenFileWaits();
  void startEngravesTheTextsAndTheLogFindsThemAsTyped();
  void thePreviewDrawsTheText();
  void everyWordOfTheDialogIsShown();

 private:
  QAction* action(const char* name) const { return child<QAction>(name); }
  QLabel* shown() const { return child<QLabel>(names::kSerialFormatShown); }


  // Opens the dialog from its menu item and types `text` over its template.
  QDialog* openDialog(const QString& text) {
    action(names::kSerialFormatItem)->trigger();
    auto* dialog = child<QDialog>(names::kSerialFormatDialog);
    if (dialog == nullptr || !QTest::qWaitForWindowExposed(dialog)) {
      return nullptr;
    }
    auto* field = templateOf(dialog);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    // Keys for what a keyboard types; a character beyond ASCII as a keyboard layout
    // or an input method puts it in.
    for (const QChar typed : text) {
      if (typed.unicode() < 0x80) {
        QTest::keyClicks(field, QString(typed));
      } else {
        field->insert(QString(typed));
      }
    }
    return dialog;
  }
  static QLineEdit* templateOf(QDialog* dialog) {
    return Named<QLineEdit>(dialog, names::kSerialFormatTemplate);
  }

  void setFormat(const QString& text) {
    QDialog* dialog = openDialog(text);
    QVERIFY(dialog);
    QVERIFY2(pressOk(dialog), "the serial format dialog refused its template");
  }


  static QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
  }
};

void SerialFormatTest::theNumberAloneAtFirstAndAFormatRememberedAcrossARestart() {
  QVERIFY(!shown()->isVisible());
  QCOMPARE(window_->serialFormat(), std::string("{N}"));

  setFormat(QStringLiteral("SN-{YY}{N}"));
  QVERIFY(shown()->isVisible());
  QCOMPARE(shown()->text(), QStringLiteral("Serial Format: SN-{YY}{N}"));
  restartWindow();
  QVERIFY(shown()->isVisible());
  QCOMPARE(shown()->text(), QStringLiteral("Serial Format: SN-{YY}{N}"));
  QCOMPARE(window_->serialFormat(), std::string("SN-{YY}{N}"));

  // The dialog opens with it; Number Alone puts "{N}" back, and the line goes.
  QDialog* dialog = openDialog(QString());
  QVERIFY(dialog);
  templateOf(dialog)->undo();
  QCOMPARE(templateOf(dialog)->text(), QStringLiteral("SN-{YY}{N}"));
  QTest::mouseClick(Named<QPushButton>(dialog, names::kSerialFormatNumberAlone), Qt::LeftButton);
  QCOMPARE(templateOf(dialog)->text(), QStringLiteral("{N}"));
  QVERIFY(pressOk(dialog));
  QVERIFY(!shown()->isVisible());
  restartWindow();
  QVERIFY(!shown()->isVisible());
  QCOMPARE(window_->serialFormat(), std::string("{N}"));
}

void SerialFormatTest::theDialogRefusesWhatTheCommandLineRefuses_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("start");  // typed in the window before the dialog opens
  QTest::addColumn<QString>("says");   // the command line's words for the same template
  const auto format = [](const char* text) {
    const FormatResult parsed = SerialFormat::ParseTyped(text);
    const FormatError* error = ProblemOf(parsed);
    return error != nullptr ? FromStd("the serial format " + FormatErrorWords(*error))
                            : QStringLiteral("(read)");
  };
  const QString tooLong = FromStd(JobProblemWords(JobProblem::SerialTooLong, Units::Inch));
  QTest::newRow("an underscore") << "SN_{N}"
                                 << "" << format("SN_{N}");
  QTest::newRow("a small letter") << "sn-{N}"
                                  << "" << format("sn-{N}");
  QTest::newRow("an unknown field") << "{X}{N}"
                                    << "" << format("{X}{N}");
  QTest::newRow("a field not closed") << "SN-{N"
                                      << "" << format("SN-{N");
  QTest::newRow("no {N}") << "SN-{YY}"
                          << "" << format("SN-{YY}");
  QTest::newRow("{N} twice") << "{N}-{N}"
                             << "" << format("{N}-{N}");
  QTest::newRow("a trailing space") << "{N} "
                                    << "" << format("{N} ");
  QTest::newRow("a leading space") << " SN{N}"
                                   << "" << format(" SN{N}");
  QTest::newRow("two spaces in a row") << "SN  {N}"
                                       << "" << format("SN  {N}");
  // A check over nothing: plate 123 would read 1123.
  QTest::newRow("{C} first") << "{C}{N}"
                             << "" << format("{C}{N}");
  // Named as typed, not as a broken byte.
  QTest::newRow("a letter with an accent") << QString::fromUtf8("SN\u00e9{N}") << ""
                                           << format("SN\u00e9{N}");
  // 23 characters and the number: one digit fits, the job's five do not.
  QTest::newRow("too long for any number") << "ABCDEFGHIJKLMNOPQRSTUVWX{N}"
                                           << "" << tooLong;
  QTest::newRow("too long for this job's numbers") << "ABCDEFGHIJKLMNOPQRSTUVW{N}"
                                                   << "12345" << tooLong;
}

void SerialFormatTest::theDialogRefusesWhatTheCommandLineRefuses() {
  QFETCH(QString, typed);
  QFETCH(QString, start);
  QFETCH(QString, says);
  QTest::keyClicks(startingNumber(), start);
  QDialog* dialog = openDialog(typed);
  QVERIFY(dialog);
  auto* problem = Named<QLabel>(dialog, names::kSerialFormatProblem);
  // Said as it is typed, and again when OK is pressed, which does not take it.
  QVERIFY(problem->isVisible());
  QVERIFY(!Named<QLabel>(dialog, names::kSerialFormatExample)->isVisible());
  QVERIFY2(!pressOk(dialog), "the dialog took what it must refuse");
  QVERIFY(problem->isVisible());
  QVERIFY2(!okOf(dialog)->isEnabled(), "OK can be pressed while the entries cannot be taken");
  // The window's sentence is the command line's, capitalised and ended.
  QVERIFY2(problem->text().startsWith(says.left(1).toUpper() + says.mid(1)),
           qPrintable(problem->text() + QStringLiteral(" / ") + says));
  QVERIFY2(!problem->text().contains(QChar::ReplacementCharacter), qPrintable(problem->text()));
  dialog->reject();
  QCOMPARE(window_->serialFormat(), std::string("{N}"));
  restartWindow();
  QCOMPARE(window_->serialFormat(), std::string("{N}"));
}

void SerialFormatTest::theExampleShowsTheJobsFirstAndLastTextsAsTyped_data() {
  QTest::addColumn<QString>("start");
  QTest::addColumn<QString>("count");
  QTest::addColumn<int>("digits");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("example");
  const CalendarDate today = TodayLocal();
  const QString year = QString::number(today.year);
  QTest::newRow("padded to the fixed digits") << "1234"
                                              << "7" << 6 << "SN-{N}"
                                              << "This job engraves SN-001234 ... SN-001240.";
  QTest::newRow("today's date") << "9"
                                << "2" << 0 << "{YYYY}{MM}{DD}-{N}"
                                << QStringLiteral("This job engraves %1%2%3-9 ... %1%2%3-10.")
                                       .arg(year, twoDigits(today.month), twoDigits(today.day));
  QTest::newRow("a two-digit year")
      << "42"
      << "10" << 0 << "{YY}/{N}"
      << QStringLiteral("This job engraves %1/42 ... %1/51.").arg(year.right(2));
  QTest::newRow("one plate") << "5"
                             << "1" << 0 << "A {N}"
                             << "This job engraves A 5.";
  QTest::newRow("no starting number yet")
      << ""
      << "10" << 3 << "SN-{N}"
      << "Number 1 engraves SN-001. Type a Starting Number to see this job's texts.";
}

void SerialFormatTest::theExampleShowsTheJobsFirstAndLastTextsAsTyped() {
  QFETCH(QString, start);
  QFETCH(QString, count);
  QFETCH(int, digits);
  QFETCH(QString, typed);
  QFETCH(QString, example);
  window_->setFixedDigits(digits);
  QTest::keyClicks(startingNumber(), start);
  numberofPlates()->selectAll();
  QTest::keyClicks(numberofPlates(), count);
  QDialog* dialog = openDialog(typed);
  QVERIFY(dialog);
  auto* shownExample = Named<QLabel>(dialog, names::kSerialFormatExample);
  QVERIFY(shownExample->isVisible());
  QCOMPARE(shownExample->text(), example);
  QVERIFY(!Named<QLabel>(dialog, names::kSerialFormatProblem)->isVisible());
  // It follows each key: one more character is in the example at once.
  QTest::keyClick(templateOf(dialog), Qt::Key_Home);
  QTest::keyClicks(templateOf(dialog), QStringLiteral("X"));
  QVERIFY2(shownExample->text().contains(QStringLiteral(" X")), qPrintable(shownExample->text()));
  dialog->reject();
}

void SerialFormatTest::aFieldButtonPutsItsFieldAtTheCursor() {
  QDialog* dialog = openDialog(QStringLiteral("SN-"));
  QVERIFY(dialog);
  for (const char* field : {"YY", "N", "C"}) {
    auto* button = Named<QPushButton>(
        dialog, qPrintable(QLatin1String(names::kSerialFormatFieldPrefix) + QLatin1String(field)));
    QVERIFY2(button, field);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  QCOMPARE(templateOf(dialog)->text(), QStringLiteral("SN-{YY}{N}{C}"));
  QVERIFY(pressOk(dialog));
  QCOMPARE(window_->serialFormat(), std::string("SN-{YY}{N}{C}"));
}

void SerialFormatTest::theFormatIsLockedWhileAWrittenFileWaits() {
  checkLockedWhileTheFileWaits({names::kSerialFormatItem}, QStringLiteral("1"));
}

void SerialFormatTest::startEngravesTheTextsAndTheLogFindsThemAsTyped() {
  window_->setFixedDigits(6);
  setFormat(QStringLiteral("SN-{N}"));
  pressStart(QStringLiteral("123"), QStringLiteral("3"));
  QCOMPARE(testing_support::TakeProblems(), QStringList());
  const QByteArray program = readAll(window_->outputLocation().file_path);
  for (const char* text : {"\r\n;SN-000123\r\n", "\r\n;SN-000124\r\n", "\r\n;SN-000125\r\n"}) {
    QVERIFY2(program.contains(text), text);
  }
  QVERIFY(!program.contains("\r\n;SN-000126\r\n"));

  // The job log finds the job by a text as engraved, and not by the number alone.
  action(names::kJobLogItem)->trigger();
  JobLogWindow* jobs = window_->jobLogWindow();
  QVERIFY(jobs);
  QVERIFY(QTest::qWaitForWindowExposed(jobs));
  auto* find = Named<QLineEdit>(jobs, "FindSerial");
  auto* result = Named<QLabel>(jobs, "FindResult");
  const auto findText = [&](const QString& typed) {
    find->clear();
    QTest::keyClicks(find, typed);
    QTest::keyClick(find, Qt::Key_Return);
    if (!QTest::qWaitFor([jobs] { return !jobs->busy(); })) {
      return QStringLiteral("(the log did not answer)");
    }
    return result->text();
  };
  QString said = findText(QStringLiteral("SN-000124"));
  QVERIFY2(said.startsWith(QStringLiteral("SN-000124 was engraved by job 1")), qPrintable(said));
  QCOMPARE(Named<QTableView>(jobs, "JobTable")->selectionModel()->selectedRows().size(), 1);
  // Typed in small letters, as an operator may: the plate's capitals are found.
  said = findText(QStringLiteral("sn-000125"));
  QVERIFY2(said.startsWith(QStringLiteral("SN-000125 was engraved by job 1")), qPrintable(said));
  said = findText(QStringLiteral("000124"));
  QVERIFY2(said.startsWith(QStringLiteral("No logged job engraved 000124")), qPrintable(said));
}

// Every label whole, the two-line field descriptions too (run again at 200% on a
// 1600x1000 screen as ui.SerialFormat.SmallScreenScale2), and the dialog on the screen.
void SerialFormatTest::everyWordOfTheDialogIsShown() {
  QDialog* dialog = openDialog(QStringLiteral("SN-{N}{C}"));
  QVERIFY(dialog);
  QCoreApplication::processEvents();
  for (const QLabel* label : dialog->findChildren<QLabel*>()) {
    if (!label->isVisible() || label->text().isEmpty()) {
      continue;
    }
    const int needed = label->wordWrap() ? label->heightForWidth(label->width())
                                         : label->sizeHint().height();
    QVERIFY2(label->height() >= needed && label->width() >= label->minimumSizeHint().width(),
             qPrintable(QStringLiteral("%1: %2x%3, needs height %4")
                            .arg(label->text())
                            .arg(label->width())
                            .arg(label->height())
                            .arg(needed)));
  }
  const QRect available = dialog->screen()->availableGeometry();
  QVERIFY(available.contains(dialog->frameGeometry()));
  dialog->reject();
}

void SerialFormatTest::thePreviewDrawsTheText() {
  QTest::keyClicks(startingNumber(), QStringLiteral("7"));
  action(names::kPreviewItem)->trigger();
  PreviewWindow* preview = window_->previewWindow();
  QVERIFY(preview);
  QVERIFY(QTest::qWaitForWindowExposed(preview));
  QTRY_VERIFY(preview->outcome().preview.has_value());
  // The engraving's extent along its reading direction, whichever axis that is.
  const auto length = [preview] {
    const auto& box = preview->outcome().preview->drawing.engraved;
    return std::max(box.Width(), box.Height());
  };
  const double alone = length();
  auto* caption = Named<QLabel>(preview, "PlateInfo");
  QVERIFY2(caption->text().startsWith(QStringLiteral("Plate 1 of 10: 7;")),
           qPrintable(caption->text()));

  setFormat(QStringLiteral("AB-{N}"));
  QTRY_VERIFY2(caption->text().startsWith(QStringLiteral("Plate 1 of 10: AB-7;")),
               qPrintable(caption->text()));
  QCOMPARE(preview->shownEntries().serial_format, std::string("AB-{N}"));
  // Three more characters are cut: the engraving is four characters long, not one.
  QVERIFY(preview->outcome().preview.has_value());
  const double withText = length();
  QVERIFY2(withText > 3 * alone, qPrintable(QStringLiteral("%1 / %2").arg(withText).arg(alone)));
}

}  // namespace serial_engraver

QTEST_MAIN(serial_engraver::SerialFormatTest)
#include "SerialFormatTest.moc"
