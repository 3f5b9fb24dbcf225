// The job log in the window: the question before numbers are engraved twice (both
// answers), the next serial shown after reset, File > Job Log... finding the job of
// a serial, and its CSV export. Every test has its own home and data folder.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <sstream>

#include "MainWindowFixture.h"
#include "joblog/CsvExport.h"
#include "joblog/JobLog.h"
#include "tests/support/SampleRecord.h"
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
  void aDamagedLogLeavesTheProgramWrittenAndSaysSo();
  void logWindowShowsEachFieldUnderItsHeader();
  void logWindowFindsTheJobOfASerial();
  void exportWritesTheSameCsvAsTheCommandLine();
  void fixedDigitsAreEngravedLoggedAndRemembered();

 private:
  QPushButton* start() const { return child<QPushButton>("Command1"); }
  QPushButton* reset() const { return child<QPushButton>("Command2"); }
  QString output() const { return window_->outputLocation().file_path; }

  // Types a starting number and presses START with the count at 10.
  void startJob(const QString& first) {
    startingNumber()->clear();
    QTest::keyClicks(startingNumber(), first);
    QTest::mouseClick(start(), Qt::LeftButton);
  }
  // After a written job: waits for the reset button and presses it.
  void resetForNextJob() {
    QTRY_VERIFY(reset()->isEnabled());
    QTest::mouseClick(reset(), Qt::LeftButton);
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
  JobLogWindow* openJobLog() {
    auto* action = child<QAction>("actionJobLog");
    if (action == nullptr) {
      return nullptr;
    }
    action->trigger();
    return window_->jobLogWindow();
  }
};

void JobLogWindowTest::init() {
  QVERIFY(openWindow());
  child<QTimer>("Timer1")->setInterval(10);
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
  resetForNextJob();
  QFile first(output());
  QVERIFY(first.open(QIODevice::ReadOnly));
  const QByteArray firstProgram = first.readAll();
  first.close();

  startJob(QStringLiteral("1005"));
  QMessageBox* box = question();
  QVERIFY2(box != nullptr, "no question before engraving 1005 to 1014 again");
  QVERIFY2(box->text().contains(QStringLiteral("1005 to 1014")), qPrintable(box->text()));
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
  resetForNextJob();
  QCOMPARE(startingNumber()->text(), QString());
  QCOMPARE(startingNumber()->placeholderText(), QStringLiteral("next: 1011"));
  startJob(QStringLiteral("1011"));  // typed, as the hint is only a hint
  QVERIFY(question() == nullptr);
  resetForNextJob();
  QCOMPARE(startingNumber()->placeholderText(), QStringLiteral("next: 1021"));
}

void JobLogWindowTest::aDamagedLogLeavesTheProgramWrittenAndSaysSo() {
  QVERIFY(QDir().mkpath(QFileInfo(home_->jobLogPath()).path()));
  const QByteArray garbage(2048, '\x5a');
  QFile log(home_->jobLogPath());
  QVERIFY(log.open(QIODevice::WriteOnly));
  log.write(garbage);
  log.close();

  startJob(QStringLiteral("7"));
  const QStringList problems = testing_support::TakeProblems();
  QCOMPARE(problems.size(), 1);
  QVERIFY2(problems[0].contains(QStringLiteral("The job log was not updated")),
           qPrintable(problems[0]));
  QVERIFY2(problems[0].contains(QStringLiteral("damaged")), qPrintable(problems[0]));
  QVERIFY(QFile::exists(output()));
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
                                 "Depth", "Controller", "User", "Host", "SHA-256"}));
  const joblog::JobRecord sample = joblog::SampleRecord();
  QCOMPARE(newest,
           QStringList(
               {"2", QString::fromStdString(sample.time), "2001", "2005", "5", "/jobs/a, \"b\".gc",
                QString::fromStdString(sample.text_height), QString::fromStdString(sample.depth),
                QString::fromStdString(sample.controller), QString::fromStdString(sample.user),
                QString::fromStdString(sample.host), QString::fromStdString(sample.sha256)}));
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
  QCOMPARE(table->selectionModel()->selectedRows().size(), 0);
  QVERIFY(testing_support::Named<QLabel>(jobs, "FindResult")
              ->text()
              .contains(QStringLiteral("No logged job")));
}

void JobLogWindowTest::exportWritesTheSameCsvAsTheCommandLine() {
  logTwoJobs();
  JobLogWindow* jobs = openJobLog();
  QVERIFY(jobs != nullptr);
  const QString path = home_->filePath(QStringLiteral("jobs.csv"));
  QVERIFY(jobs->exportCsv(path));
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
  window_.reset();
  window_ = std::make_unique<MainWindow>();
  QCOMPARE(window_->fixedDigits(), 6);
  window_->setFixedDigits(0);
  window_ = std::make_unique<MainWindow>();
  QCOMPARE(window_->fixedDigits(), 0);
}

}  // namespace serial_engraver

QTEST_MAIN(serial_engraver::JobLogWindowTest)
#include "JobLogWindowTest.moc"
