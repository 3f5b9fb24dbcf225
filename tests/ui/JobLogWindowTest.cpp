// The job log in the window: the question before numbers are engraved twice (both
// answers), the next serial shown after reset, File > Job Log... finding the job of
// a serial in the log as it is now, following the log as others add to it, its
// keyboard use, its size on a small screen, its CSV export and the words for a log
// it cannot read. Every test has its own home and data folder.
#include <sqlite3.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QDialogButtonBox>
#include <QFileSystemWatcher>
#include <QInputDialog>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <sstream>

#include "MainWindowFixture.h"
#include "joblog/CsvExport.h"
#include "joblog/JobLog.h"
#include "tests/support/SampleRecord.h"
#include "ui/ControllerChoice.h"
#include "ui/JobLogModel.h"
#include "ui/JobLogWindow.h"

namespace serial_engraver {

class JobLogWindowTest : public QObject, private testing_support::MainWindowFixture {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void startLogsTheJobAfterWritingIt();
  void numbersEngravedBeforeAreAskedAbout_data();
  void numbersEngravedBeforeAreAskedAbout();
  void resetShowsTheNextSerialAsAHint();
  void theHintFollowsTheSerialFormat();
  void aLongRepeatQuestionNamesTenRangesAndFitsTheScreen();
  void heightsAndDepthsShowTheirUnit_data();
  void heightsAndDepthsShowTheirUnit();
  void aDamagedLogRefusesTheJobAndSaysWhy();
  void logWindowShowsEachFieldUnderItsHeader();
  void logWindowFindsTheJobOfASerial();
  void findNamesTheLoadAndSlotOfAFixtureJob_data();
  void findNamesTheLoadAndSlotOfAFixtureJob();
  void exportWritesTheSameCsvAsTheCommandLine();
  void fixedDigitsAreEngravedLoggedAndRemembered();
  void findAsksTheLogAsItIsNow();
  void tableFollowsTheLog_data();
  void tableFollowsTheLog();
  void everyControlHasItsMnemonic_data();
  void everyControlHasItsMnemonic();
  void tabGoesFieldFindTableVoidReleaseExportAndEscapeCloses();
  void tableSelectsOneRow();
  void exportStartsInTheHomeFolderThenTheLastOneUsed();
  void anUnreadableLogIsNamedInOnePlainSentence_data();
  void anUnreadableLogIsNamedInOnePlainSentence();
  void opensWithinTheScreen();
  void voidMarksTheSelectedJobVoidWithItsReason();
  void releaseFreesTheNumbersOfAReservationThatWasNeverCut();
  void voidPlatesMarksOnlyThosePlatesVoid_data();
  void voidPlatesMarksOnlyThosePlatesVoid();
  void voidIsRefusedWithAClearMessage_data();
  void voidIsRefusedWithAClearMessage();
  void aDamagedLogCanBeSetAsideFromTheRefusal_data();
  void aDamagedLogCanBeSetAsideFromTheRefusal();

 private:
  QPushButton* start() const { return child<QPushButton>("Command1"); }
  QPushButton* reset() const { return child<QPushButton>("Command2"); }
  QString output() const { return window_->outputLocation().file_path; }

  // Types a starting number over the hint and presses START with the count at 10.
  void startJob(const QString& first) {
    startingNumber()->clear();
    pressStart(first);
  }
  std::vector<joblog::JobRecord> logged() const {
    auto log = joblog::JobLog::Open(home_->jobLogPath().toStdString(), joblog::Creation::Never);
    return log ? log->All().value() : std::vector<joblog::JobRecord>{};
  }
  static QMessageBox* question() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() == QLatin1String("RepeatQuestion") && widget->isVisible()) {
        return qobject_cast<QMessageBox*>(widget);
      }
    }
    return nullptr;
  }
  // Two jobs in the log, as START would have added them: 1001 to 1010, then 2001 to 2005.
  void logTwoJobs() {
    auto log = joblog::JobLog::Open(home_->jobLogPath().toStdString(), joblog::Creation::IfMissing);
    QVERIFY(log.ok());
    for (const auto& [first, last, count, file] :
         {std::tuple{"1001", "1010", 10, "/jobs/first.gc"},
          std::tuple{"2001", "2005", 5, "/jobs/a, \"b\".gc"}}) {
      joblog::JobRecord record = joblog::SampleRecord();
      record.first_serial = first;
      record.last_serial = last;
      record.plate_count = count;
      record.output_path = file;
      QVERIFY(log->Add(record).ok());
    }
  }
  // One job of `count` plates from `first`, added to the log as the command line
  // or another window would add it.
  void logJob(int first, int count) {
    auto log = joblog::JobLog::Open(home_->jobLogPath().toStdString(), joblog::Creation::IfMissing);
    QVERIFY(log.ok());
    joblog::JobRecord record = joblog::SampleRecord();
    record.first_serial = std::to_string(first);
    record.last_serial = std::to_string(first + count - 1);
    record.plate_count = count;
    record.output_path = "/jobs/later.gc";
    QVERIFY(log->Add(record).ok());
  }
  // The Job Log window shown and active, so that keys reach it.
  JobLogWindow* openActiveJobLog() {
    JobLogWindow* jobs = openJobLog();
    if (jobs == nullptr || !QTest::qWaitForWindowExposed(jobs)) {
      return nullptr;
    }
    jobs->activateWindow();
    return QTest::qWaitForWindowActive(jobs) ? jobs : nullptr;
  }
  static QWidget* shownWindow(const char* name) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() == QLatin1String(name) && widget->isVisible()) {
        return widget;
      }
    }
    return nullptr;
  }
  // Selects the row of job `id` (none for 0) and presses Void...; the reason dialog
  // it opens, or nullptr.
  static QInputDialog* pressVoid(JobLogWindow* jobs, std::int64_t id,
                                 const char* button = "VoidJob",
                                 const char* asked = "VoidReason") {
    auto* table = testing_support::Named<QTableView>(jobs, "JobTable");
    table->clearSelection();
    if (id != 0) {
      const auto* model = qobject_cast<const JobLogModel*>(table->model());
      table->selectRow(model->rowOfJob(id));
    }
    QTest::mouseClick(testing_support::Named<QPushButton>(jobs, button), Qt::LeftButton);
    auto* dialog = testing_support::Named<QInputDialog>(jobs, asked);
    return dialog != nullptr && dialog->isVisible() ? dialog : nullptr;
  }
  // Types the reason into the dialog and presses Next...; the question that follows.
  static QMessageBox* giveReason(QInputDialog* dialog, const QString& reason,
                                 const char* question = "VoidQuestion") {
    QPushButton* next = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    if (next->isEnabled()) {
      return nullptr;  // the reason is required
    }
    QTest::keyClicks(dialog->findChild<QLineEdit*>(), reason);
    QTest::mouseClick(next, Qt::LeftButton);
    return qobject_cast<QMessageBox*>(shownWindow(question));
  }
  joblog::JobRecord loggedJob(std::int64_t id) const {
    for (const joblog::JobRecord& record : logged()) {
      if (record.id == id) {
        return record;
      }
    }
    return {};
  }
  static QLabel* findResult(const JobLogWindow* jobs) {
    return testing_support::Named<QLabel>(jobs, "FindResult");
  }
  // Presses Export CSV... and answers its file dialog with file name `name` in
  // the folder it opens in (or in `folder` when given); gives the folder it opened in.
  static QString exportThroughTheDialog(JobLogWindow* jobs, const QString& name,
                                        const QString& folder = QString()) {
    QString opened;
    QTimer::singleShot(0, jobs, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) {
        return;
      }
      opened = QDir::cleanPath(dialog->directory().absolutePath());
      dialog->selectFile(QDir(folder.isEmpty() ? opened : folder).filePath(name));
      static_cast<QDialog*>(dialog)->accept();  // as the Save button does
    });
    QTest::mouseClick(testing_support::Named<QPushButton>(jobs, "ExportCsv"), Qt::LeftButton);
    answered(jobs);
    return opened;
  }
  // The Job Log window, opened and showing what the log held.
  JobLogWindow* openJobLog() {
    auto* action = child<QAction>("actionJobLog");
    if (action == nullptr) {
      return nullptr;
    }
    action->trigger();
    JobLogWindow* jobs = window_->jobLogWindow();
    return jobs != nullptr && answered(jobs) ? jobs : nullptr;
  }
  // Waits until the log answered what the window asked it (read beside its events).
  static bool answered(const JobLogWindow* jobs) {
    return QTest::qWaitFor([jobs] { return !jobs->busy(); });
  }
  // Export CSV to path; true when the window says the file was written.
  static bool exportTo(JobLogWindow* jobs, const QString& path) {
    QSignalSpy done(jobs, &JobLogWindow::exported);
    jobs->exportCsv(path);
    return done.wait(5000) && done.at(0).at(0).toBool();
  }
};

void JobLogWindowTest::init() {
  QVERIFY(openWindow());
  shortenResetWait();
}

void JobLogWindowTest::cleanup() {
  if (QMessageBox* box = question()) {
    box->close();
  }
  closeWindow();
}

void JobLogWindowTest::startLogsTheJobAfterWritingIt() {
  startJob(QStringLiteral("0042"));
  QCOMPARE(testing_support::TakeProblems(), QStringList());
  const auto records = logged();
  QCOMPARE(records.size(), std::size_t{1});
  QCOMPARE(QString::fromStdString(records[0].first_serial), QStringLiteral("42"));
  QCOMPARE(QString::fromStdString(records[0].last_serial), QStringLiteral("51"));
  QCOMPARE(QString::fromStdString(records[0].output_path), output());
  QFile file(output());
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(records[0].file_size, file.size());
  QCOMPARE(QString::fromStdString(records[0].controller), QStringLiteral("standard"));
}

void JobLogWindowTest::numbersEngravedBeforeAreAskedAbout_data() {
  QTest::addColumn<bool>("again");
  QTest::newRow("Engrave Again writes and logs the job") << true;
  QTest::newRow("Cancel writes nothing") << false;
}

void JobLogWindowTest::numbersEngravedBeforeAreAskedAbout() {
  QFETCH(bool, again);
  startJob(QStringLiteral("1001"));
  pressReset();
  QFile first(output());
  QVERIFY(first.open(QIODevice::ReadOnly));
  const QByteArray firstProgram = first.readAll();
  first.close();

  startJob(QStringLiteral("1005"));
  QMessageBox* box = question();
  QVERIFY2(box != nullptr, "no question before engraving 1005 to 1014 again");
  // Exactly the numbers engraved before, not the whole job's range.
  QVERIFY2(box->text().startsWith(QStringLiteral("The numbers 1005 to 1010 were engraved")),
           qPrintable(box->text()));
  QVERIFY2(!box->text().contains(QStringLiteral("(s)")), qPrintable(box->text()));
  QVERIFY2(box->text().contains(QStringLiteral("1001 to 1010")), qPrintable(box->text()));
  QVERIFY2(
      box->text().contains(QDir::toNativeSeparators(output())) || box->text().contains(output()),
      qPrintable(box->text()));
  QCOMPARE(box->defaultButton()->text(), box->button(QMessageBox::Cancel)->text());
  QVERIFY2(!reset()->isVisible(), "nothing is locked or written while the question is open");

  QAbstractButton* answer =
      again ? static_cast<QAbstractButton*>(box->findChild<QPushButton*>("EngraveAgain"))
            : box->button(QMessageBox::Cancel);
  QVERIFY(answer != nullptr);
  QTest::mouseClick(answer, Qt::LeftButton);
  QTRY_VERIFY(question() == nullptr);

  QFile now(output());
  QVERIFY(now.open(QIODevice::ReadOnly));
  const QByteArray program = now.readAll();
  QCOMPARE(program == firstProgram, !again);
  QCOMPARE(program.contains(";1014\r\n"), again);  // the last plate of the second job
  QCOMPARE(reset()->isVisible(), again);
  QCOMPARE(logged().size(), std::size_t{again ? 2U : 1U});
  QCOMPARE(testing_support::TakeProblems(), QStringList());
}

void JobLogWindowTest::resetShowsTheNextSerialAsAHint() {
  QCOMPARE(startingNumber()->placeholderText(), QString());
  startJob(QStringLiteral("1001"));
  pressReset();
  QCOMPARE(startingNumber()->text(), QString());
  QTRY_COMPARE(startingNumber()->placeholderText(), QStringLiteral("next: 1011"));
  startJob(QStringLiteral("1011"));  // typed, as the hint is only a hint
  QVERIFY(question() == nullptr);
  pressReset();
  QTRY_COMPARE(startingNumber()->placeholderText(), QStringLiteral("next: 1021"));
}

// The hint counts on from the jobs of the format START would engrave now.
void JobLogWindowTest::theHintFollowsTheSerialFormat() {
  startJob(QStringLiteral("1001"));
  pressReset();
  window_->setSerialFormat("SN-{N}");
  startJob(QStringLiteral("5"));
  pressReset();
  QTRY_COMPARE(startingNumber()->placeholderText(), QStringLiteral("next: 15"));
  window_->setSerialFormat("{N}");
  QTRY_COMPARE(startingNumber()->placeholderText(), QStringLiteral("next: 1011"));
  window_->setSerialFormat("LOT-{N}");  // no job of it yet
  QTest::qWait(300);
  QCOMPARE(startingNumber()->placeholderText(), QString());
}

// 150 repeated ranges: the question names ten and sends the operator to the Job
// Log for the rest; its buttons stay on the screen (also on a 1000-pixel screen at
// 200%, run as ui.JobLogWindow.RepeatQuestionSmallScreenScale2).
void JobLogWindowTest::aLongRepeatQuestionNamesTenRangesAndFitsTheScreen() {
  for (int first = 1; first < 300; first += 2) {
    logJob(first, 1);
  }
  numberofPlates()->selectAll();
  QTest::keyClicks(numberofPlates(), QStringLiteral("300"));
  startJob(QStringLiteral("1"));
  QMessageBox* box = question();
  QVERIFY2(box != nullptr, "no question before engraving 150 numbers again");
  QVERIFY2(box->text().startsWith(QStringLiteral(
               "The numbers 1, 3, 5, 7, 9, 11, 13, 15, 17, 19 and 140 more (see the Job Log) "
               "were engraved before")),
           qPrintable(box->text()));
  QVERIFY(QTest::qWaitForWindowExposed(box));
  const QRect screen = box->screen()->availableGeometry();
  QVERIFY2(screen.contains(box->frameGeometry()),
           qPrintable(QStringLiteral("%1x%2 on %3x%4")
                          .arg(box->frameGeometry().width())
                          .arg(box->frameGeometry().height())
                          .arg(screen.width())
                          .arg(screen.height())));
  for (QAbstractButton* button : box->buttons()) {
    QVERIFY(screen.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));
  }
}

void JobLogWindowTest::heightsAndDepthsShowTheirUnit_data() {
  QTest::addColumn<QString>("units");
  QTest::addColumn<QString>("height");
  QTest::addColumn<QString>("depth");
  QTest::newRow("an inch job") << "inch" << "0.124 in" << ".002 in";
  QTest::newRow("a millimetre job") << "mm" << "3.0 mm" << ".05 mm";
}

void JobLogWindowTest::heightsAndDepthsShowTheirUnit() {
  QFETCH(QString, units);
  QFETCH(QString, height);
  QFETCH(QString, depth);
  {
    auto log = joblog::JobLog::Open(home_->jobLogPath().toStdString(), joblog::Creation::IfMissing);
    QVERIFY(log.ok());
    joblog::JobRecord record = joblog::SampleRecord();
    record.units = units.toStdString();
    record.text_height = height.section(QLatin1Char(' '), 0, 0).toStdString();
    record.depth = depth.section(QLatin1Char(' '), 0, 0).toStdString();
    QVERIFY(log->Add(record).ok());
  }
  JobLogWindow* jobs = openJobLog();
  QVERIFY(jobs != nullptr);
  const QAbstractItemModel* model = testing_support::Named<QTableView>(jobs, "JobTable")->model();
  QStringList cells;
  for (int column = 0; column < model->columnCount(); ++column) {
    cells << model->index(0, column).data().toString();
  }
  QVERIFY2(cells.contains(height) && cells.contains(depth), qPrintable(cells.join(u'|')));
}

void JobLogWindowTest::aDamagedLogRefusesTheJobAndSaysWhy() {
  QVERIFY(QDir().mkpath(QFileInfo(home_->jobLogPath()).path()));
  const QByteArray garbage(2048, '\x5a');
  QFile log(home_->jobLogPath());
  QVERIFY(log.open(QIODevice::WriteOnly));
  log.write(garbage);
  log.close();

  startJob(QStringLiteral("7"));
  const QStringList problems = testing_support::TakeProblems();
  QCOMPARE(problems.size(), 1);
  QVERIFY2(problems[0].contains(QStringLiteral("could not be checked against earlier jobs, so "
                                               "nothing was written")),
           qPrintable(problems[0]));
  // The damage is told once, in plain words.
  QVERIFY2(problems[0].count(QStringLiteral("damaged")) == 1, qPrintable(problems[0]));
  QVERIFY2(!problems[0].contains(QStringLiteral("not a database")), qPrintable(problems[0]));
  QVERIFY(!QFile::exists(output()));
  QVERIFY(log.open(QIODevice::ReadOnly));
  QVERIFY2(log.readAll() == garbage, "the damaged log was changed");
}

void JobLogWindowTest::logWindowShowsEachFieldUnderItsHeader() {
  logTwoJobs();
  JobLogWindow* jobs = openJobLog();
  QVERIFY(jobs != nullptr);
  const QAbstractItemModel* model = testing_support::Named<QTableView>(jobs, "JobTable")->model();
  QStringList headers;
  QStringList newest;
  for (int column = 0; column < model->columnCount(); ++column) {
    headers << model->headerData(column, Qt::Horizontal).toString();
    newest << model->index(0, column).data().toString();
    QCOMPARE(model->index(0, column).data(Qt::ToolTipRole).toString(), newest.back());
  }
  QCOMPARE(headers, QStringList({"Job", "Time (UTC)", "First", "Last", "Plates", "File", "Height",
                                 "Depth", "Controller", "User", "Host", "SHA-256", "State",
                                 "Reason"}));
  const joblog::JobRecord sample = joblog::SampleRecord();
  QCOMPARE(newest,
           QStringList(
               {"2", QString::fromStdString(sample.time), "2001", "2005", "5", "/jobs/a, \"b\".gc",
                // With their unit: a log holds inch and millimetre jobs.
                QString::fromStdString(sample.text_height) + QStringLiteral(" in"),
                QString::fromStdString(sample.depth) + QStringLiteral(" in"),
                // The profile by the window's one name for it, as the menu and the caption say.
                QStringLiteral("M98 sub-programs"), QString::fromStdString(sample.user),
                QString::fromStdString(sample.host), QString::fromStdString(sample.sha256),
                QStringLiteral("written"), QString()}));
}

void JobLogWindowTest::logWindowFindsTheJobOfASerial() {
  logTwoJobs();
  JobLogWindow* jobs = openJobLog();
  QVERIFY(jobs != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(jobs));
  auto* table = testing_support::Named<QTableView>(jobs, "JobTable");
  QCOMPARE(table->model()->rowCount(), 2);
  QCOMPARE(table->model()->index(0, 2).data().toString(), QStringLiteral("2001"));  // newest first

  auto* find = testing_support::Named<QLineEdit>(jobs, "FindSerial");
  QTest::keyClicks(find, QStringLiteral("1005"));
  QTest::mouseClick(testing_support::Named<QPushButton>(jobs, "FindButton"), Qt::LeftButton);
  QVERIFY(answered(jobs));
  const QModelIndexList rows = table->selectionModel()->selectedRows();
  QCOMPARE(rows.size(), 1);
  QCOMPARE(rows[0].row(), 1);
  const QString said = testing_support::Named<QLabel>(jobs, "FindResult")->text();
  QVERIFY2(
      said.contains(QStringLiteral("job 1")) && said.contains(QStringLiteral("/jobs/first.gc")),
      qPrintable(said));

  find->clear();
  QTest::keyClicks(find, QStringLiteral("1011"));
  QTest::keyClick(find, Qt::Key_Return);
  QVERIFY(answered(jobs));
  QCOMPARE(table->selectionModel()->selectedRows().size(), 0);
  QVERIFY(testing_support::Named<QLabel>(jobs, "FindResult")
              ->text()
              .contains(QStringLiteral("No logged job")));
}

void JobLogWindowTest::findNamesTheLoadAndSlotOfAFixtureJob_data() {
  QTest::addColumn<QString>("serial");
  QTest::addColumn<QString>("said");
  QTest::newRow("first load, past the skipped slot")
      << QStringLiteral("SN-000125") << QStringLiteral("SN-000125: job 2, load 1, slot 4");
  QTest::newRow("second load") << QStringLiteral("sn-000129")
                               << QStringLiteral("SN-000129: job 2, load 2, slot 2");
  QTest::newRow("a single-part job as before")
      << QStringLiteral("1003") << QStringLiteral("1003 was engraved by job 1 (");
  QTest::newRow("a listed text, read without its space")
      << QStringLiteral("lot7") << QStringLiteral("LOT7: job 3, load 1, slot 3");
  QTest::newRow("a listed text of the second load")
      << QStringLiteral("ZZ") << QStringLiteral("ZZ: job 3, load 2, slot 2");
  QTest::newRow("a plate of a fixture job made void on its own")
      << QStringLiteral("SN-000126")
      << QStringLiteral("SN-000126: job 2, load 1, slot 5, plate 4 made void: chipped");
  QTest::newRow("a single part made void on its own")
      << QStringLiteral("1002") << QStringLiteral(", plate 2 made void: dropped.");
}

// Seven plates SN-000123 up in a 3x2 grid with slot 3 skipped, after a job of
// single parts; then a list of three in a row of three slots, the first skipped.
// A plate of each of the first two was made void on its own.
void JobLogWindowTest::findNamesTheLoadAndSlotOfAFixtureJob() {
  QFETCH(QString, serial);
  QFETCH(QString, said);
  logJob(1001, 5);
  {
    auto log = joblog::JobLog::Open(home_->jobLogPath().toStdString(), joblog::Creation::Existing);
    QVERIFY(log.ok());
    joblog::JobRecord grid = joblog::SampleRecord();
    grid.serial_format = "SN-{N}";
    grid.digits = 6;
    grid.first_serial = "SN-000123";
    grid.last_serial = "SN-000129";
    grid.plate_count = 7;
    grid.fixture = "grid 3x2 pitch 1.5,1.5 rows skip 3";
    grid.filled_slots = "1,2,4,5,6";
    QVERIFY(log->Add(grid).ok());
    joblog::JobRecord listed = joblog::SampleRecord();
    listed.serial_format = std::string(joblog::kListedFormat);
    listed.texts = {"Q-2", "LOT 7", "ZZ"};
    listed.first_serial = "Q-2";
    listed.last_serial = "ZZ";
    listed.plate_count = 3;
    listed.fixture = "grid 3x1 pitch 1,1 rows skip 1";
    listed.filled_slots = "2,3";
    QVERIFY(log->Add(listed).ok());
    QVERIFY(log->VoidPlates(1, {2}, "dropped").ok());
    QVERIFY(log->VoidPlates(2, {4}, "chipped").ok());
  }
  JobLogWindow* jobs = openJobLog();
  QVERIFY(jobs != nullptr);
  auto* find = testing_support::Named<QLineEdit>(jobs, "FindSerial");
  QTest::keyClicks(find, serial);
  QTest::keyClick(find, Qt::Key_Return);
  QVERIFY(answered(jobs));
  const QString shown = findResult(jobs)->text();
  QVERIFY2(shown.startsWith(serial.toUpper()) && shown.contains(said), qPrintable(shown));
}

void JobLogWindowTest::exportWritesTheSameCsvAsTheCommandLine() {
  logTwoJobs();
  JobLogWindow* jobs = openJobLog();
  QVERIFY(jobs != nullptr);
  const QString path = home_->filePath(QStringLiteral("jobs.csv"));
  QVERIFY(exportTo(jobs, path));
  std::ostringstream expected;
  joblog::WriteCsv(expected, logged());
  QFile csv(path);
  QVERIFY(csv.open(QIODevice::ReadOnly));
  const QByteArray written = csv.readAll();
  QCOMPARE(written, QByteArray::fromStdString(expected.str()));
  QVERIFY(written.contains("\"/jobs/a, \"\"b\"\".gc\""));
  QVERIFY(written.indexOf("\r\n1,") < written.indexOf("\r\n2,"));  // newest last
}

void JobLogWindowTest::fixedDigitsAreEngravedLoggedAndRemembered() {
  QCOMPARE(window_->fixedDigits(), 0);
  window_->setFixedDigits(6);
  startJob(QStringLiteral("42"));
  QCOMPARE(testing_support::TakeProblems(), QStringList());
  QFile file(output());
  QVERIFY(file.open(QIODevice::ReadOnly));
  QVERIFY(file.readAll().contains("\r\n;000042\r\n"));
  QCOMPARE(QString::fromStdString(logged().at(0).first_serial), QStringLiteral("000042"));

  // The next run of the window starts with the same width.
  restartWindow();
  QCOMPARE(window_->fixedDigits(), 6);
  window_->setFixedDigits(0);
  restartWindow();
  QCOMPARE(window_->fixedDigits(), 0);
}

void JobLogWindowTest::findAsksTheLogAsItIsNow() {
  JobLogWindow* jobs = openJobLog();
  QVERIFY(jobs != nullptr);
  auto* table = testing_support::Named<QTableView>(jobs, "JobTable");
  QCOMPARE(table->model()->rowCount(), 0);
  // Logged after the window opened, with no change of the window.
  const QSignalBlocker quiet(jobs->findChild<QFileSystemWatcher*>());
  logJob(800, 5);

  auto* find = testing_support::Named<QLineEdit>(jobs, "FindSerial");
  QTest::keyClicks(find, QStringLiteral("802"));
  QTest::keyClick(find, Qt::Key_Return);
  QVERIFY(answered(jobs));
  const QString said = findResult(jobs)->text();
  QVERIFY2(said.startsWith(QStringLiteral("802 was engraved by job 1 (800 to 804,")),
           qPrintable(said));
  const QModelIndexList rows = table->selectionModel()->selectedRows();
  QCOMPARE(rows.size(), 1);
  QCOMPARE(rows[0].data().toString(), QStringLiteral("1"));
}

void JobLogWindowTest::tableFollowsTheLog_data() {
  QTest::addColumn<bool>("logBefore");
  QTest::addColumn<bool>("byActivation");
  QTest::newRow("the first job makes the log and its folder") << false << false;
  QTest::newRow("a job added to the log") << true << false;
  QTest::newRow("the window activated again") << true << true;
}

void JobLogWindowTest::tableFollowsTheLog() {
  QFETCH(bool, logBefore);
  QFETCH(bool, byActivation);
  if (logBefore) {
    logTwoJobs();
  }
  JobLogWindow* jobs = openActiveJobLog();
  QVERIFY(jobs != nullptr);
  auto* table = testing_support::Named<QTableView>(jobs, "JobTable");
  const int before = table->model()->rowCount();
  QCOMPARE(before, logBefore ? 2 : 0);
  // A find result shown stays true: the new job engraved 1003 too.
  auto* find = testing_support::Named<QLineEdit>(jobs, "FindSerial");
  QTest::keyClicks(find, QStringLiteral("1003"));
  QTest::keyClick(find, Qt::Key_Return);

  auto* watcher = jobs->findChild<QFileSystemWatcher*>();
  QVERIFY(watcher != nullptr);
  watcher->blockSignals(byActivation);
  QTest::qWait(300);  // a change seen before is read
  logJob(1001, 5);
  if (byActivation) {
    QTest::qWait(300);
    QCOMPARE(table->model()->rowCount(), before);
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    jobs->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(jobs));
  }
  QTRY_COMPARE(table->model()->rowCount(), before + 1);
  QCOMPARE(table->model()->index(0, 2).data().toString(), QStringLiteral("1001"));
  QVERIFY2(findResult(jobs)->text().contains(QStringLiteral("job %1 (1001 to 1005").arg(before + 1)),
           qPrintable(findResult(jobs)->text()));
  QVERIFY(table->selectionModel()->isRowSelected(0, {}));
}

void JobLogWindowTest::everyControlHasItsMnemonic_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QKeySequence>("mnemonic");
  QTest::newRow("the serial field's label") << QString() << QKeySequence(Qt::ALT | Qt::Key_S);
  QTest::newRow("Find") << QStringLiteral("FindButton") << QKeySequence(Qt::ALT | Qt::Key_F);
  QTest::newRow("Export CSV...") << QStringLiteral("ExportCsv")
                                 << QKeySequence(Qt::ALT | Qt::Key_E);
  QTest::newRow("Void...") << QStringLiteral("VoidJob") << QKeySequence(Qt::ALT | Qt::Key_V);
  QTest::newRow("Void Plates...") << QStringLiteral("VoidPlates")
                                  << QKeySequence(Qt::ALT | Qt::Key_P);
  QTest::newRow("Release...") << QStringLiteral("ReleaseJob")
                              << QKeySequence(Qt::ALT | Qt::Key_R);
}

void JobLogWindowTest::everyControlHasItsMnemonic() {
  QFETCH(QString, name);
  QFETCH(QKeySequence, mnemonic);
  JobLogWindow* jobs = openJobLog();
  QVERIFY(jobs != nullptr);
  QString text;
  if (name.isEmpty()) {
    auto* find = testing_support::Named<QLineEdit>(jobs, "FindSerial");
    for (const QLabel* label : jobs->findChildren<QLabel*>()) {
      if (label->buddy() == find) {
        text = label->text();
      }
    }
  } else {
    text = testing_support::Named<QPushButton>(jobs, qPrintable(name))->text();
  }
  QCOMPARE(QKeySequence::mnemonic(text), mnemonic);
}

void JobLogWindowTest::tabGoesFieldFindTableVoidReleaseExportAndEscapeCloses() {
  logTwoJobs();
  JobLogWindow* jobs = openActiveJobLog();
  QVERIFY(jobs != nullptr);
  auto* find = testing_support::Named<QLineEdit>(jobs, "FindSerial");
  find->setFocus();
  QTRY_VERIFY(find->hasFocus());
  QStringList visited;
  for (int press = 0; press < 7; ++press) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << QApplication::focusWidget()->objectName();
  }
  QCOMPARE(visited,
           QStringList({"FindButton", "JobTable", "VoidJob", "VoidPlates", "ReleaseJob",
                        "ExportCsv", "FindSerial"}));

  const QPointer<JobLogWindow> open(jobs);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QTRY_VERIFY(open.isNull() || !open->isVisible());
}

void JobLogWindowTest::tableSelectsOneRow() {
  logTwoJobs();
  JobLogWindow* jobs = openJobLog();
  QVERIFY(jobs != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(jobs));
  auto* table = testing_support::Named<QTableView>(jobs, "JobTable");
  for (const int row : {0, 1}) {
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(row, 1)).center());
  }
  const QModelIndexList rows = table->selectionModel()->selectedRows();
  QCOMPARE(rows.size(), 1);
  QCOMPARE(rows[0].row(), 1);
}

void JobLogWindowTest::exportStartsInTheHomeFolderThenTheLastOneUsed() {
  logTwoJobs();
  const QString elsewhere = home_->filePath(QStringLiteral("exports"));
  QVERIFY(QDir().mkpath(elsewhere));
  JobLogWindow* jobs = openJobLog();
  QVERIFY(jobs != nullptr);
  QCOMPARE(exportThroughTheDialog(jobs, QStringLiteral("first.csv"), elsewhere), home_->path());
  QVERIFY(QFile::exists(QDir(elsewhere).filePath(QStringLiteral("first.csv"))));
  QCOMPARE(exportThroughTheDialog(jobs, QStringLiteral("second.csv")), elsewhere);
  QVERIFY(QFile::exists(QDir(elsewhere).filePath(QStringLiteral("second.csv"))));

  // Remembered by the next run of the program, while the folder is there.
  jobs->close();
  QTRY_VERIFY(window_->jobLogWindow() == nullptr || !window_->jobLogWindow()->isVisible());
  JobLogWindow later(home_->jobLogPath().toStdString());
  QCOMPARE(exportThroughTheDialog(&later, QStringLiteral("third.csv")), elsewhere);
  QVERIFY(QDir(elsewhere).removeRecursively());
  QCOMPARE(exportThroughTheDialog(&later, QStringLiteral("fourth.csv")), home_->path());
}

void JobLogWindowTest::anUnreadableLogIsNamedInOnePlainSentence_data() {
  QTest::addColumn<bool>("pageOnly");
  QTest::newRow("not a database at all") << false;
  QTest::newRow("a damaged page") << true;  // SQLite's "btreeInitPage() returns error code 11"
}

void JobLogWindowTest::anUnreadableLogIsNamedInOnePlainSentence() {
  QFETCH(bool, pageOnly);
  const QString path = home_->jobLogPath();
  QVERIFY(QDir().mkpath(QFileInfo(path).path()));
  QFile log(path);
  if (pageOnly) {
    logTwoJobs();
    // The log keeps its newest pages in the write-ahead file: copy them into the
    // main file first, so that the damage below is what a reader meets. Its last
    // full check a day old, so that the next opener checks it in full.
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db,
                          "UPDATE log_checks SET checked_at = '2026-01-01T00:00:00Z';"
                          "PRAGMA wal_checkpoint(TRUNCATE)",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(db);
    QVERIFY(log.open(QIODevice::ReadWrite));
    const QByteArray header = log.read(100);
    const int pageSize = (static_cast<unsigned char>(header[16]) << 8) |
                         static_cast<unsigned char>(header[17]);
    QVERIFY(log.seek(pageSize));  // the second page: the jobs' table
    log.write(QByteArray(pageSize, '\x5a'));
  } else {
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write(QByteArray(2048, '\x5a'));
  }
  log.close();
  const auto opened = joblog::JobLog::Open(path.toStdString(), joblog::Creation::Never);
  QVERIFY(!opened.ok());
  QCOMPARE(opened.error().problem, joblog::LogProblem::Corrupt);

  const QString sentence =
      QStringLiteral("The job log %1 is damaged, so it was left as it is. Move it aside to start "
                     "a new log, or restore it from a backup.")
          .arg(QDir::toNativeSeparators(path));
  JobLogWindow* jobs = openJobLog();
  QVERIFY(jobs != nullptr);
  QCOMPARE(findResult(jobs)->text(), sentence);
  auto* find = testing_support::Named<QLineEdit>(jobs, "FindSerial");
  QTest::keyClicks(find, QStringLiteral("1003"));
  QTest::keyClick(find, Qt::Key_Return);
  QVERIFY(answered(jobs));
  QCOMPARE(findResult(jobs)->text(), sentence);

  QVERIFY(!exportTo(jobs, home_->filePath(QStringLiteral("jobs.csv"))));
  const QStringList problems = testing_support::TakeProblems();
  QCOMPARE(problems.size(), 1);
  QCOMPARE(problems[0].count(sentence), 1);
  QVERIFY2(!problems[0].contains(QStringLiteral("***")) && !problems[0].contains("database"),
           qPrintable(problems[0]));

  // "Move it aside": the window offers the button that does it.
  auto* newLog = testing_support::Named<QPushButton>(jobs, "StartNewLog");
  QVERIFY2(newLog != nullptr && newLog->isVisible(), "no button to set the damaged log aside");
  QTest::mouseClick(newLog, Qt::LeftButton);
  auto* ask = qobject_cast<QMessageBox*>(shownWindow("SetLogAsideQuestion"));
  QVERIFY(ask != nullptr);
  QTest::mouseClick(ask->findChild<QPushButton*>(QStringLiteral("SetLogAside")), Qt::LeftButton);
  QVERIFY(!QFile::exists(path));
  QVERIFY(!QFileInfo(path).dir().entryList({QStringLiteral("jobs.sqlite.damaged-*")}, QDir::Files)
               .isEmpty());
  if (QWidget* told = shownWindow("LogSetAside")) {
    told->close();
  }
  QVERIFY(answered(jobs));
  QTRY_VERIFY(!newLog->isVisible());
}

void JobLogWindowTest::opensWithinTheScreen() {
  logTwoJobs();
  JobLogWindow* jobs = openJobLog();
  QVERIFY(jobs != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(jobs));
  const QRect available = jobs->screen()->availableGeometry();
  QVERIFY2(available.contains(jobs->frameGeometry()),
           qPrintable(QStringLiteral("%1x%2 at %3,%4 on %5x%6")
                          .arg(jobs->frameGeometry().width())
                          .arg(jobs->frameGeometry().height())
                          .arg(jobs->frameGeometry().x())
                          .arg(jobs->frameGeometry().y())
                          .arg(available.width())
                          .arg(available.height())));
  for (const char* name : {"FindButton", "ExportCsv"}) {
    const auto* button = testing_support::Named<QPushButton>(jobs, name);
    QVERIFY2(available.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())), name);
  }
}

}  // namespace serial_engraver


namespace serial_engraver {

void JobLogWindowTest::voidMarksTheSelectedJobVoidWithItsReason() {
  logTwoJobs();
  JobLogWindow* jobs = openJobLog();
  QVERIFY(jobs != nullptr);
  QInputDialog* reason = pressVoid(jobs, 1);
  QVERIFY2(reason != nullptr, "no reason asked for");
  QMessageBox* question = giveReason(reason, QStringLiteral("scratched by the clamp"));
  QVERIFY2(question != nullptr, "no question before marking the job void");
  QVERIFY2(question->text().startsWith(QStringLiteral("Mark job 1 (1001 to 1010, ")),
           qPrintable(question->text()));
  QVERIFY2(question->text().contains(QStringLiteral("scratched by the clamp")),
           qPrintable(question->text()));
  QCOMPARE(loggedJob(1).state, std::string(joblog::kWritten));  // nothing before the answer
  QTest::mouseClick(question->findChild<QPushButton*>(QStringLiteral("VoidConfirm")),
                    Qt::LeftButton);
  QVERIFY(answered(jobs));

  QCOMPARE(loggedJob(1).state, std::string(joblog::kVoid));
  QCOMPARE(loggedJob(1).reason, std::string("scratched by the clamp"));
  QCOMPARE(loggedJob(2).state, std::string(joblog::kWritten));
  // The table shows the job's state and reason at once.
  const QAbstractItemModel* model = testing_support::Named<QTableView>(jobs, "JobTable")->model();
  const auto* table = qobject_cast<const JobLogModel*>(model);
  const int row = table->rowOfJob(1);
  QStringList cells;
  for (int column = 0; column < model->columnCount(); ++column) {
    cells << model->data(model->index(row, column)).toString();
  }
  QVERIFY2(cells.contains(QStringLiteral("void")), qPrintable(cells.join(QLatin1Char('|'))));
  QVERIFY2(cells.contains(QStringLiteral("scratched by the clamp")),
           qPrintable(cells.join(QLatin1Char('|'))));
  QCOMPARE(findResult(jobs)->text(), QStringLiteral("Job 1 is void: scratched by the clamp"));
  QCOMPARE(testing_support::TakeProblems(), QStringList());
}

void JobLogWindowTest::voidPlatesMarksOnlyThosePlatesVoid_data() {
  QTest::addColumn<QString>("plates");
  QTest::addColumn<QString>("said");  // on the status line, or in the problem shown
  QTest::addColumn<QList<qlonglong>>("voidAfter");
  QTest::newRow("two plates") << QStringLiteral("7, 3")
                              << QStringLiteral("Plates 3, 7 of job 1 are void: chipped")
                              << QList<qlonglong>{2, 3, 7};
  QTest::newRow("a plate past the last")
      << QStringLiteral("4,11")
      << QStringLiteral("Job 1 has no plate 11: its plates are 1 to 10. Nothing was changed.")
      << QList<qlonglong>{2};
  QTest::newRow("a plate void before")
      << QStringLiteral("5,2")
      << QStringLiteral("Plate 2 of job 1 is void already. Nothing was changed.")
      << QList<qlonglong>{2};
}

// Job 1 engraved 1001 to 1010; its plate 2 was made void before.
void JobLogWindowTest::voidPlatesMarksOnlyThosePlatesVoid() {
  QFETCH(QString, plates);
  QFETCH(QString, said);
  QFETCH(QList<qlonglong>, voidAfter);
  logTwoJobs();
  {
    auto log = joblog::JobLog::Open(home_->jobLogPath().toStdString(), joblog::Creation::Existing);
    QVERIFY(log.ok());
    QVERIFY(log->VoidPlates(1, {2}, "dropped").ok());
  }
  JobLogWindow* jobs = openJobLog();
  QVERIFY(jobs != nullptr);
  QInputDialog* list = pressVoid(jobs, 1, "VoidPlates", "VoidPlateList");
  QVERIFY2(list != nullptr, "no plates asked for");
  QPushButton* next = list->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  QTest::keyClicks(list->findChild<QLineEdit*>(), QStringLiteral("3,x"));
  QVERIFY2(!next->isEnabled(), "a list that is not plate numbers goes no further");
  list->findChild<QLineEdit*>()->clear();
  QTest::keyClicks(list->findChild<QLineEdit*>(), plates);
  QTest::mouseClick(next, Qt::LeftButton);
  auto* reason = qobject_cast<QInputDialog*>(shownWindow("VoidPlatesReason"));
  QVERIFY2(reason != nullptr, "no reason asked for");
  QMessageBox* question = giveReason(reason, QStringLiteral("chipped"), "VoidPlatesQuestion");
  QVERIFY2(question != nullptr, "no question before marking the plates void");
  QVERIFY2(question->text().startsWith(QStringLiteral("Mark plates ")), qPrintable(question->text()));
  QTest::mouseClick(question->findChild<QPushButton*>(QStringLiteral("VoidPlatesConfirm")),
                    Qt::LeftButton);
  QVERIFY(answered(jobs));

  auto log = joblog::JobLog::Open(home_->jobLogPath().toStdString(), joblog::Creation::Never);
  QVERIFY(log.ok());
  const auto read = log->VoidedPlates(1);
  QVERIFY(read.ok());
  QList<qlonglong> voided;
  for (const joblog::PlateVoid& plate : read.value()) {
    voided << plate.plate;
  }
  QCOMPARE(voided, voidAfter);
  QCOMPARE(loggedJob(1).state, std::string(joblog::kWritten));
  const QStringList problems = testing_support::TakeProblems();
  const QString shown = problems.isEmpty() ? findResult(jobs)->text() : problems.join(u'|');
  QVERIFY2(shown.contains(said), qPrintable(shown));
}

void JobLogWindowTest::releaseFreesTheNumbersOfAReservationThatWasNeverCut() {
  logTwoJobs();
  {
    auto log =
        joblog::JobLog::Open(home_->jobLogPath().toStdString(), joblog::Creation::IfMissing);
    QVERIFY(log.ok());
    joblog::JobRecord record = joblog::SampleRecord();
    record.first_serial = "3001";
    record.last_serial = "3001";
    record.plate_count = 1;
    QVERIFY(log->Reserve(record, {}, false).ok());  // job 3, left reserved
  }
  JobLogWindow* jobs = openJobLog();
  QVERIFY(jobs != nullptr);
  // A written job may have been cut: it is not released.
  QVERIFY2(pressVoid(jobs, 1, "ReleaseJob", "ReleaseReason") == nullptr,
           "a reason was asked to release a written job");
  const QStringList refused = testing_support::TakeProblems();
  QCOMPARE(refused.size(), 1);
  QVERIFY2(refused[0].startsWith(QStringLiteral("Job 1 is written: its program may have been cut")),
           qPrintable(refused[0]));

  QInputDialog* reason = pressVoid(jobs, 3, "ReleaseJob", "ReleaseReason");
  QVERIFY2(reason != nullptr, "no reason asked for");
  QMessageBox* question =
      giveReason(reason, QStringLiteral("stopped before a byte was written"), "ReleaseQuestion");
  QVERIFY2(question != nullptr, "no question before releasing the job");
  QCOMPARE(loggedJob(3).state, std::string(joblog::kReserved));  // nothing before the answer
  QTest::mouseClick(question->findChild<QPushButton*>(QStringLiteral("ReleaseConfirm")),
                    Qt::LeftButton);
  // The change is made beside the window's event loop.
  QTRY_COMPARE(loggedJob(3).state, std::string(joblog::kReleased));
  QCOMPARE(loggedJob(3).reason, std::string("stopped before a byte was written"));
  QTRY_VERIFY2(findResult(jobs)->text().startsWith(QStringLiteral("Job 3 is released")),
               qPrintable(findResult(jobs)->text()));
  QCOMPARE(testing_support::TakeProblems(), QStringList());
}

void JobLogWindowTest::voidIsRefusedWithAClearMessage_data() {
  QTest::addColumn<int>("scene");
  QTest::addColumn<QString>("says");  // in the warning box, or else the status line
  QTest::newRow("no job selected") << 0 << QStringLiteral("Select the job to mark void");
  QTest::newRow("a job void already") << 1 << QStringLiteral("Job 1 is void already: dropped");
  QTest::newRow("a failed job") << 2 << QStringLiteral("Job 3 is failed: its program was never "
                                                       "written and its numbers are free");
  QTest::newRow("Cancel at the question") << 3 << QString();
  QTest::newRow("marked void elsewhere meanwhile")
      << 4 << QStringLiteral("Job 1 was not marked void. It is void now");
  QTest::newRow("the log gone meanwhile")
      << 5 << QStringLiteral("Job 1 was not marked void. The job log ");
}

void JobLogWindowTest::voidIsRefusedWithAClearMessage() {
  QFETCH(int, scene);
  QFETCH(QString, says);
  logTwoJobs();
  {
    auto log =
        joblog::JobLog::Open(home_->jobLogPath().toStdString(), joblog::Creation::IfMissing);
    QVERIFY(log.ok());
    if (scene == 1) {
      QVERIFY(log->Void(1, "dropped").ok());
    }
    // Job 3: reserved, then its program could not be written.
    joblog::JobRecord record = joblog::SampleRecord();
    record.first_serial = "3001";
    record.last_serial = "3001";
    record.plate_count = 1;
    auto reserved = log->Reserve(record, {}, false);
    QVERIFY(reserved.ok());
    QVERIFY(!log->MarkFailed(reserved->id, "disk full", joblog::kFailed));
  }
  const std::vector<joblog::JobRecord> before = logged();
  JobLogWindow* jobs = openJobLog();
  QVERIFY(jobs != nullptr);

  const std::int64_t job = scene == 0 ? 0 : scene == 2 ? 3 : 1;
  QInputDialog* reason = pressVoid(jobs, job);
  if (scene <= 2) {
    QVERIFY2(reason == nullptr, "a reason was asked for a job that cannot be made void");
  } else {
    QVERIFY(reason != nullptr);
    QMessageBox* question = giveReason(reason, QStringLiteral("wrong font"));
    QVERIFY(question != nullptr);
    if (scene == 3) {
      QTest::keyClick(question, Qt::Key_Escape);
    } else {
      if (scene == 4) {
        auto log =
            joblog::JobLog::Open(home_->jobLogPath().toStdString(), joblog::Creation::IfMissing);
        QVERIFY(log.ok() && log->Void(1, "done by the command line").ok());
      } else {
        QVERIFY(QFile::remove(home_->jobLogPath()));
      }
      QTest::mouseClick(question->findChild<QPushButton*>(QStringLiteral("VoidConfirm")),
                        Qt::LeftButton);
      QVERIFY(answered(jobs));
    }
  }
  const QStringList problems = testing_support::TakeProblems();
  if (scene == 0) {
    QCOMPARE(problems, QStringList());
    QVERIFY2(findResult(jobs)->text().startsWith(says), qPrintable(findResult(jobs)->text()));
  } else if (says.isEmpty()) {
    QCOMPARE(problems, QStringList());
  } else {
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems[0].startsWith(says), qPrintable(problems[0]));
  }
  if (scene == 5) {
    QVERIFY(!QFile::exists(home_->jobLogPath()));  // not made again by a void
    return;
  }
  const std::vector<joblog::JobRecord> after = logged();
  QCOMPARE(after.size(), before.size());
  QCOMPARE(after[0].reason, scene == 4 ? std::string("done by the command line")
                                       : before[0].reason);
}

void JobLogWindowTest::aDamagedLogCanBeSetAsideFromTheRefusal_data() {
  QTest::addColumn<bool>("setAside");  // else Cancel at the question
  QTest::newRow("Set Aside") << true;
  QTest::newRow("Cancel") << false;
}

void JobLogWindowTest::aDamagedLogCanBeSetAsideFromTheRefusal() {
  QFETCH(bool, setAside);
  const QString path = home_->jobLogPath();
  QVERIFY(QDir().mkpath(QFileInfo(path).path()));
  const QByteArray garbage(2048, '\x5a');
  const auto writeGarbage = [&garbage](const QString& file) {
    QFile log(file);
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write(garbage);
  };
  writeGarbage(path);

  startJob(QStringLiteral("7"));
  QVERIFY(!QFile::exists(output()));
  // A write-ahead file beside it, as a log damaged while in use may leave.
  writeGarbage(path + QStringLiteral("-wal"));
  auto* refusal = qobject_cast<QMessageBox*>(shownWindow(kProblemBoxName));
  QVERIFY(refusal != nullptr);
  QVERIFY2(refusal->text().contains(QStringLiteral("is damaged")), qPrintable(refusal->text()));
  auto* newLog = refusal->findChild<QPushButton*>(QStringLiteral("StartNewLog"));
  QVERIFY2(newLog != nullptr, "the refusal offers no new log");
  QCOMPARE(newLog->text(), QStringLiteral("Start a &New Log..."));
  QTest::mouseClick(newLog, Qt::LeftButton);
  auto* question = qobject_cast<QMessageBox*>(shownWindow("SetLogAsideQuestion"));
  QVERIFY(question != nullptr);
  QVERIFY2(question->text().contains(QStringLiteral("START cannot warn you")),
           qPrintable(question->text()));

  const QDir folder = QFileInfo(path).dir();
  const QStringList aside{QStringLiteral("jobs.sqlite.damaged-*")};
  if (!setAside) {
    QTest::keyClick(question, Qt::Key_Escape);
    QVERIFY(QFile::exists(path));
    QCOMPARE(folder.entryList(aside, QDir::Files), QStringList());
    return;
  }
  QTest::mouseClick(question->findChild<QPushButton*>(QStringLiteral("SetLogAside")),
                    Qt::LeftButton);
  const QStringList moved = folder.entryList(aside, QDir::Files, QDir::Name);
  QCOMPARE(moved.size(), 2);  // the log and its write-ahead file
  QVERIFY(moved[1].endsWith(QStringLiteral("-wal")));
  QVERIFY(!QFile::exists(path));
  QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
  auto* told = qobject_cast<QMessageBox*>(shownWindow("LogSetAside"));
  QVERIFY(told != nullptr);
  QVERIFY2(told->text().contains(folder.filePath(moved[0])), qPrintable(told->text()));
  told->close();

  // The next START makes a new log at the old place; the old one stays as it was.
  startJob(QStringLiteral("7"));
  QTRY_VERIFY(reset()->isVisible());
  QVERIFY(QFile::exists(output()));
  QCOMPARE(logged().size(), std::size_t{1});
  for (const QString& name : moved) {
    QFile kept(folder.filePath(name));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), garbage);
  }
  QCOMPARE(testing_support::TakeProblems(), QStringList());
}

}  // namespace serial_engraver

QTEST_MAIN(serial_engraver::JobLogWindowTest)
#include "JobLogWindowTest.moc"
