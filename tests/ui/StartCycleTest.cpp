// START's cycle on its own, with two real buttons and the real job pipeline: a job
// written locks the entries until the reset, serials engraved before are asked
// about, a refusal changes nothing, and a job log another program keeps locked
// shows a waiting box whose Cancel stops the job without freezing anything.
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "WindowTestSupport.h"
#include "job/JobRequest.h"
#include "ui/StartCycle.h"

namespace serial_engraver {
namespace {

using testing_support::FreshHome;

// Returns the first visible QMessageBox among the top-level widgets whose object name matches, or
// nullptr. A box that is closed but not yet deleted no longer counts, which lets QTRY_VERIFY wait
// for a box to go away.
QMessageBox* ShownBox(const char* name) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box != nullptr && box->objectName() == QLatin1String(name) && box->isVisible()) {
      return box;
    }
  }
  return nullptr;
}

}  // namespace

// Each test builds a bare parent widget holding only a START button, a reset button and the
// StartCycle driving them, over its own FreshHome.
class StartCycleTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    home_ = std::make_unique<FreshHome>();
    // The window owns both buttons and the cycle through Qt parenting, so resetting window_
    // deletes all three. It is shown because the reset button's isVisible() is true only while its
    // parent is shown.
    window_ = std::make_unique<QWidget>();
    start_ = new QPushButton(QStringLiteral("START"), window_.get());
    reset_ = new QPushButton(window_.get());
    cycle_ = new StartCycle(start_, reset_, window_.get());
    window_->show();
  }
  void cleanup() {
    // Closes any problem box a test left open so the next test does not count it. The window and
    // cycle then go before the home, while HOME still names the temporary folder.
    testing_support::TakeProblems();
    window_.reset();
    home_.reset();
  }

  void aWrittenJobLocksTheEntriesUntilTheResetTwoSecondsLater() {
    QSignalSpy locks(cycle_, &StartCycle::lockChanged);
    QSignalSpy resets(cycle_, &StartCycle::reset);
    cycle_->press(request(QStringLiteral("1001"), QStringLiteral("plates.gc")));
    // The file is checked right after press returns because the write happens inside press.
    QVERIFY(QFile::exists(home_->filePath(QStringLiteral("plates.gc"))));
    QCOMPARE(locks.size(), 1);
    QCOMPARE(locks.at(0).at(0).toBool(), true);
    QVERIFY(reset_->isVisible());
    QVERIFY(!reset_->isEnabled());
    // A second press while the reset shows writes nothing again.
    QFile::remove(home_->filePath(QStringLiteral("plates.gc")));
    // The first file was just removed, so its absence now shows that this press wrote nothing,
    // rather than that the old file stayed.
    cycle_->press(request(QStringLiteral("5000"), QStringLiteral("plates.gc")));
    QVERIFY(!QFile::exists(home_->filePath(QStringLiteral("plates.gc"))));
    // The reset enables only after kResetDelayMs, and the extra second is slack for a slow build.
    QTRY_VERIFY_WITH_TIMEOUT(reset_->isEnabled(), StartCycle::kResetDelayMs + 1000);
    QTest::mouseClick(reset_, Qt::LeftButton);
    QVERIFY(!reset_->isVisible());
    QCOMPARE(locks.size(), 2);
    QCOMPARE(locks.at(1).at(0).toBool(), false);
    QCOMPARE(resets.size(), 1);
  }

  void aRefusedJobChangesNothing() {
    QSignalSpy locks(cycle_, &StartCycle::lockChanged);
    QSignalSpy problems(cycle_, &StartCycle::problem);
    job::JobRequest folder = request(QStringLiteral("1"), QString());  // the home folder itself
    // With an empty name the destination is a directory, which cannot be written as a file. press
    // reports one problem and takes no lock.
    cycle_->press(folder);
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.at(0).at(0).toString().contains(QStringLiteral("Nothing was written")),
             qPrintable(problems.at(0).at(0).toString()));
    QCOMPARE(locks.size(), 0);
    QVERIFY(!reset_->isVisible());
  }

  void serialsEngravedBeforeAreWrittenOnlyAfterEngraveAgain_data() {
    QTest::addColumn<bool>("again");
    QTest::newRow("Cancel writes nothing") << false;
    QTest::newRow("Engrave Again writes the job") << true;
  }
  void serialsEngravedBeforeAreWrittenOnlyAfterEngraveAgain() {
    QFETCH(bool, again);
    // 15 plates from 19995 engrave 19995 to 20009, the range the question must name later.
    cycle_->press(request(QStringLiteral("19995"), QStringLiteral("first.gc"), QStringLiteral("15")));
    QTRY_VERIFY_WITH_TIMEOUT(reset_->isEnabled(), StartCycle::kResetDelayMs + 1000);
    QTest::mouseClick(reset_, Qt::LeftButton);

    // 200 plates from 19990 reach 20189 and cover all of 19995 to 20009. press returns with the
    // repeat question still open, and it is answered below.
    cycle_->press(request(QStringLiteral("19990"), QStringLiteral("second.gc"), QStringLiteral("200")));
    QMessageBox* question = ShownBox("RepeatQuestion");
    QVERIFY(question != nullptr);
    QVERIFY2(question->text().startsWith(QStringLiteral("The numbers 19995 to 20009 were engraved")),
             qPrintable(question->text()));
    QVERIFY2(!question->text().contains(QStringLiteral("(s)")), qPrintable(question->text()));
    auto* button = question->findChild<QPushButton*>(
        again ? QStringLiteral("EngraveAgain") : QString());
    if (again) {
      QTest::mouseClick(button, Qt::LeftButton);
    } else {
      QTest::keyClick(question, Qt::Key_Escape);
    }
    QTRY_VERIFY(ShownBox("RepeatQuestion") == nullptr);
    // The file and the reset button appear exactly when Engrave Again was chosen.
    QCOMPARE(QFile::exists(home_->filePath(QStringLiteral("second.gc"))), again);
    QCOMPARE(reset_->isVisible(), again);
  }

  void aLockedJobLogShowsAWaitingBoxAndCancelStopsTheJob() {
    // A log that exists, then held by another connection that lets no one read.
    cycle_->press(request(QStringLiteral("1"), QStringLiteral("first.gc")));
    // The first job creates the log, since make_missing_log is set, and leaves the reset showing,
    // which must be cleared before the next press.
    QTRY_VERIFY_WITH_TIMEOUT(reset_->isEnabled(), StartCycle::kResetDelayMs + 1000);
    QTest::mouseClick(reset_, Qt::LeftButton);
    sqlite3* other = nullptr;
    // This is a second SQLite connection to the same file. Exclusive locking mode with BEGIN
    // EXCLUSIVE keeps the lock, so the cycle can neither read nor write the log.
    QCOMPARE(sqlite3_open(QFile::encodeName(home_->jobLogPath()).constData(), &other), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                          nullptr, nullptr),
             SQLITE_OK);

    QSignalSpy problems(cycle_, &StartCycle::problem);
    bool cancelled = false;
    // press blocks in its own event loop while it waits for the log, so this timer fires during
    // press. After the waiting box's delay plus 300 ms of slack, it clicks the box's Cancel.
    QTimer::singleShot(StartCycle::kWaitingBoxDelayMs + 300, this, [&cancelled] {
      if (QMessageBox* waiting = ShownBox("WaitingForLog")) {
        cancelled = true;
        waiting->button(QMessageBox::Cancel)->click();
      }
    });
    QElapsedTimer clock;
    clock.start();
    cycle_->press(request(QStringLiteral("100"), QStringLiteral("second.gc")));
    QVERIFY2(cancelled, "no waiting box while the log was locked");
    // Five seconds bounds the whole press, including the box's delay, so a wait that went on after
    // Cancel fails here.
    QVERIFY2(clock.elapsed() < 5000, "Cancel did not stop the wait");
    QVERIFY(!QFile::exists(home_->filePath(QStringLiteral("second.gc"))));
    QCOMPARE(problems.size(), 1);
    QVERIFY(!reset_->isVisible());
    sqlite3_close(other);
  }

  // "File Saved: Press for Reset" says the file is saved: not while the write still
  // waits for the job log (locked here after the check, while the repeat question is open).
  void fileSavedShowsOnlyOnceTheFileIs() {
    // Serial 1 with two plates is written first, so a second job from 1 brings up the repeat
    // question.
    cycle_->press(request(QStringLiteral("1"), QStringLiteral("first.gc")));
    QTRY_VERIFY_WITH_TIMEOUT(reset_->isEnabled(), StartCycle::kResetDelayMs + 1000);
    QTest::mouseClick(reset_, Qt::LeftButton);
    cycle_->press(request(QStringLiteral("1"), QStringLiteral("second.gc")));
    QMessageBox* question = ShownBox("RepeatQuestion");
    QVERIFY(question != nullptr);
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(home_->jobLogPath()).constData(), &other), SQLITE_OK);
    // Another writer: the check's reading is done, the write's reservation waits.
    QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    // The spy starts only after the question is open, so it counts just the lock changes that
    // follow Engrave Again.
    QSignalSpy locks(cycle_, &StartCycle::lockChanged);
    bool waited = false;
    // Starts true, so the check below passes only when the timer found the box with the reset
    // hidden.
    bool savedShown = true;
    // Fires in the loop where the write waits on the other writer's reserved lock after Engrave
    // Again. It records whether the reset showed at that moment, then cancels.
    QTimer::singleShot(StartCycle::kWaitingBoxDelayMs + 300, this, [&] {
      if (QMessageBox* waiting = ShownBox("WaitingForLog")) {
        waited = true;
        savedShown = reset_->isVisible();
        waiting->button(QMessageBox::Cancel)->click();
      }
    });
    QTest::mouseClick(question->findChild<QPushButton*>(QStringLiteral("EngraveAgain")),
                      Qt::LeftButton);
    QTRY_VERIFY(ShownBox("RepeatQuestion") == nullptr);
    QVERIFY2(waited, "no waiting box while the log was locked");
    QVERIFY2(!savedShown, "File Saved showed while the job waited for the log");
    QCOMPARE(locks.size(), 2);  // locked for the write, unlocked when it was stopped
    QVERIFY(!reset_->isVisible());
    QVERIFY(!QFile::exists(home_->filePath(QStringLiteral("second.gc"))));
    sqlite3_close(other);
  }

 private:
  // Builds a request the way the window's fields would, with the entries kept as text and two
  // plates by default. An empty file name points the program at the home folder itself, and the
  // log is the home's usual job log.
  job::JobRequest request(const QString& start, const QString& file,
                          const QString& count = QStringLiteral("2")) const {
    job::JobRequest asked;
    asked.entries.starting_number = start.toStdString();
    asked.entries.plate_count = count.toStdString();
    asked.program = job::Destination::File(
        QFile::encodeName(file.isEmpty() ? home_->path() : home_->filePath(file)).toStdString());
    asked.log = QFile::encodeName(home_->jobLogPath()).toStdString();
    asked.make_missing_log = true;  // the usual log
    return asked;
  }

  // The buttons and the cycle are owned by window_ through their Qt parent, so these raw pointers
  // stay valid only until cleanup resets it.
  std::unique_ptr<FreshHome> home_;
  std::unique_ptr<QWidget> window_;
  QPushButton* start_ = nullptr;
  QPushButton* reset_ = nullptr;
  StartCycle* cycle_ = nullptr;
};

}  // namespace serial_engraver

QTEST_MAIN(serial_engraver::StartCycleTest)
#include "StartCycleTest.moc"
