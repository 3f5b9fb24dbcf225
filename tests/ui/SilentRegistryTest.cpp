// The window with a job log on a server that takes the connection and never
// answers: it opens at once, says it waits for the job log where the answers go,
// keeps handling events, asks one thing at a time, and drops an answer that comes
// after it moved on. Every test has its own home and data folder.
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <memory>

#include "MainWindowFixture.h"
#include "SilentServer.h"
#include "joblog/JobLog.h"
#include "tests/support/SampleRecord.h"
#include "ui/JobLogLocationSetting.h"
#include "ui/JobLogWindow.h"
#include "ui/ObjectNames.h"

namespace serial_engraver {

namespace names = object_names;
using testing_support::Named;

namespace {

const QString kWaiting = QStringLiteral("Waiting for the job log…");

// How long the window may go without handling its events.
constexpr int kResponsiveMs = 200;
// How long making and showing the window may take. Its first fonts and styles
// take a while on a slow or sanitized build; a window that waited for the
// silent server would take the whole connect timeout (10 s).
constexpr int kOpensWithinMs = 3000;

std::filesystem::path PathOf(const QString& text) {
  return std::filesystem::path(text.toStdString());
}

}  // namespace

class SilentRegistryTest : public QObject, private testing_support::MainWindowFixture {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void theWindowOpensAndKeepsHandlingEvents();
  void theJobLogWindowAsksOneThingAtATime();
  void aLateAnswerIsDropped_data();
  void aLateAnswerIsDropped();
  void startsWaitingBoxSaysTheServerHasNotAnswered();

 private:
  // A new window whose job log is the silent server; false when it took longer
  // than the window may go without handling events.
  [[nodiscard]] bool openOnTheSilentServer() {
    if (!SaveJobLogLocation(PathOf(server_->uri()))) {
      return false;
    }
    QElapsedTimer made;
    made.start();
    window_ = std::make_unique<MainWindow>();
    window_->show();
    return made.elapsed() < kOpensWithinMs && QTest::qWaitForWindowExposed(window_.get());
  }
  // True when a timer started now fires in time: the event loop runs.
  [[nodiscard]] static bool handlesEvents() {
    bool fired = false;
    QTimer::singleShot(kResponsiveMs / 4, [&fired] { fired = true; });
    QElapsedTimer waited;
    waited.start();
    while (!fired && waited.elapsed() < kResponsiveMs) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return fired;
  }
  JobLogWindow* openJobLog() {
    QElapsedTimer opened;
    opened.start();
    child<QAction>(names::kJobLogItem)->trigger();
    JobLogWindow* jobs = window_->jobLogWindow();
    return opened.elapsed() < kResponsiveMs ? jobs : nullptr;
  }
  static QLabel* status(const JobLogWindow* jobs) { return Named<QLabel>(jobs, "FindResult"); }
  // A job log file holding one job, 100 to 109.
  QString logWithOneJob() const {
    const QString path = home_->filePath(QStringLiteral("shop/jobs.sqlite"));
    auto log = joblog::JobLog::Open(PathOf(path), joblog::Creation::IfMissing);
    if (!log.ok()) {
      return {};
    }
    joblog::JobRecord record = joblog::SampleRecord();
    record.first_serial = "100";
    record.last_serial = "109";
    record.plate_count = 10;
    return log->Add(record).ok() ? path : QString();
  }
  // Waits for the worker threads to hand in what the server's hang-up gave them.
  static void letTheAnswersArrive() {
    QTest::qWait(300);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(100);
  }

  std::unique_ptr<testing_support::SilentServer> server_;
};

void SilentRegistryTest::init() {
  home_ = std::make_unique<testing_support::FreshHome>();
  QVERIFY(home_->isValid());
  server_ = std::make_unique<testing_support::SilentServer>();
  QVERIFY(server_->ready());
}

void SilentRegistryTest::cleanup() {
  closeWindow();
  // Answered after the window closed: nothing may reach it.
  server_->hangUp();
  letTheAnswersArrive();
  server_.reset();
}

void SilentRegistryTest::theWindowOpensAndKeepsHandlingEvents() {
  QVERIFY2(openOnTheSilentServer(), "the window waited for the job log before it opened");
  QTRY_COMPARE(startingNumber()->placeholderText(), kWaiting);
  QVERIFY2(handlesEvents(), "the window stopped while the server was silent");

  // Typing, the width and the format: the window answers each at once.
  for (const auto& step : std::initializer_list<std::function<void()>>{
           [this] { QTest::keyClicks(startingNumber(), QStringLiteral("42")); },
           [this] { window_->setFixedDigits(6); },
           [this] { window_->setSerialFormat("SN-{N}"); }}) {
    QElapsedTimer took;
    took.start();
    step();
    QVERIFY2(took.elapsed() < kResponsiveMs, "a change waited for the job log");
    QVERIFY(handlesEvents());
  }
  QTRY_COMPARE(startingNumber()->placeholderText(), kWaiting);

  JobLogWindow* jobs = openJobLog();
  QVERIFY2(jobs != nullptr, "the Job Log window waited for the job log before it opened");
  QTRY_COMPARE(status(jobs)->text(), kWaiting);
  auto* find = Named<QLineEdit>(jobs, "FindSerial");
  QElapsedTimer typed;
  typed.start();
  QTest::keyClicks(find, QStringLiteral("1003"));
  QTest::keyClick(find, Qt::Key_Return);
  QVERIFY2(typed.elapsed() < kResponsiveMs, "Find waited for the job log");
  QVERIFY(handlesEvents());
  QCOMPARE(Named<QTableView>(jobs, "JobTable")->model()->rowCount(), 0);
}

void SilentRegistryTest::theJobLogWindowAsksOneThingAtATime() {
  QVERIFY(openOnTheSilentServer());
  JobLogWindow* jobs = openJobLog();
  QVERIFY(jobs != nullptr);
  // The hint's read and the table's.
  QTRY_COMPARE(server_->connections(), 2);
  for (int poll = 0; poll < 5; ++poll) {
    jobs->reload();
    QVERIFY(handlesEvents());
  }
  QTest::qWait(300);
  QVERIFY(jobs->busy());
  QCOMPARE(server_->connections(), 2);

  // Once it answers (an error), the one read asked for meanwhile is made, and no more.
  server_->hangUp();
  QTRY_COMPARE(server_->connections(), 3);
  QTest::qWait(300);
  QCOMPARE(server_->connections(), 3);
  QVERIFY(!status(jobs)->text().isEmpty());
}

void SilentRegistryTest::aLateAnswerIsDropped_data() {
  QTest::addColumn<bool>("closeJobLog");  // else another log is chosen
  QTest::newRow("the hint of another log") << false;
  QTest::newRow("the Job Log window closed") << true;
}

void SilentRegistryTest::aLateAnswerIsDropped() {
  QFETCH(bool, closeJobLog);
  QVERIFY(openOnTheSilentServer());
  QTRY_COMPARE(startingNumber()->placeholderText(), kWaiting);
  if (closeJobLog) {
    const QPointer<JobLogWindow> jobs(openJobLog());
    QVERIFY(jobs);
    QTRY_COMPARE(status(jobs)->text(), kWaiting);
    jobs->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(jobs.isNull());
  } else {
    const QString file = logWithOneJob();
    QVERIFY(!file.isEmpty());
    window_->setJobLogLocation(PathOf(file));
    QTRY_COMPARE(startingNumber()->placeholderText(), QStringLiteral("next: 110"));
  }
  server_->hangUp();
  letTheAnswersArrive();
  QCOMPARE(startingNumber()->placeholderText(),
           closeJobLog ? QString() : QStringLiteral("next: 110"));
  QVERIFY(handlesEvents());
}

void SilentRegistryTest::startsWaitingBoxSaysTheServerHasNotAnswered() {
  QVERIFY(openOnTheSilentServer());
  QTest::keyClicks(startingNumber(), QStringLiteral("500"));
  // START's cycle waits in an event loop of its own: the box is read from there,
  // and the server hangs up once it was.
  QString said;
  QTimer look;
  connect(&look, &QTimer::timeout, this, [&] {
    const auto* waiting = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (waiting != nullptr && waiting->objectName() == QLatin1String("WaitingForLog")) {
      said = waiting->text();
      server_->hangUp();
    }
  });
  look.start(50);
  QTest::mouseClick(child<QPushButton>(names::kStart), Qt::LeftButton);
  look.stop();
  QCOMPARE(said, QStringLiteral("Waiting for the job log: the server has not answered yet."));
  QStringList problems;
  QTRY_VERIFY(!(problems += testing_support::TakeProblems()).isEmpty());
  QVERIFY2(problems[0].contains(QStringLiteral("nothing was written")), qPrintable(problems[0]));
  QVERIFY(!QFile::exists(window_->outputLocation().file_path));
}

}  // namespace serial_engraver

QTEST_MAIN(serial_engraver::SilentRegistryTest)
#include "SilentRegistryTest.moc"
