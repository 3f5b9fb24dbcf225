/*
 * Runs START's steps in order: press() filters extra presses, check() runs the pipeline's check, a
 * question may come before engraving serials again, write() locks the entries and writes, and the
 * reset button unlocks them. running_ keeps a second START out while a step or the question is
 * open; locked_ spans from the write to the reset. runBeside runs both pipeline calls on a worker
 * thread inside a nested event loop, so each step returns only once its work has ended while the
 * window keeps answering. Results reach the window only through signals.
 */
#include "ui/StartCycle.h"

#include <QEventLoop>
#include <QFile>
#include <QFutureWatcher>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <stop_token>
#include <utility>

#include "Version.h"
#include "job/JobPipeline.h"
#include "job/SetLogAside.h"
#include "joblog/ServerAddress.h"
#include "ui/QtText.h"
#include "ui/StartWords.h"

namespace serial_engraver {
namespace {

QString ProgramTitle() { return FromStd(kProgramName); }

// What the waiting box says while the job log keeps the job waiting: a file is
// kept locked by another program; a server has not answered.
QString WaitingText(const job::JobRequest& request) {
  // A log path that reads as a server address gets the server's wording; any other path is taken
  // as a file.
  if (request.log && joblog::IsServerAddress(request.log->native())) {
    return StartCycle::tr("Waiting for the job log: the server has not answered yet.");
  }
  return StartCycle::tr("Waiting for the job log: another program is using it.");
}

}  // namespace

StartCycle::StartCycle(QPushButton* start, QPushButton* reset, QWidget* window)
    : QObject(window), start_(start), reset_(reset), window_(window), timer_(new QTimer(this)) {
  timer_->setObjectName(QStringLiteral("Timer1"));
  timer_->setInterval(kResetDelayMs);
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, &StartCycle::onTimer);
  connect(reset_, &QPushButton::clicked, this, &StartCycle::onResetClicked);
  reset_->hide();
  reset_->setText(tr("File Saved:      Press for Reset"));
}

bool StartCycle::locked() const { return locked_; }

template <typename Result>
Result StartCycle::runBeside(const std::function<Result(std::stop_token)>& work,
                             const QString& waitingText) {
  // Cancel in the waiting box reaches the work only through this source's token.
  std::stop_source stop;
  QFutureWatcher<Result> watcher;
  QEventLoop loop;
  connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
  // work and stop are taken by reference: runBeside does not return before the future's result is
  // ready, so both outlive the worker's run.
  watcher.setFuture(QtConcurrent::run([&work, token = stop.get_token()] { return work(token); }));

  // Only a job that waits shows the box: a quick one ends before it appears.
  QPointer<QMessageBox> waiting;
  QTimer later;
  later.setSingleShot(true);
  // The timer fires only inside loop.exec(); a job that ends first stops it below before any box
  // is made.
  connect(&later, &QTimer::timeout, this, [&] {
    waiting = new QMessageBox(QMessageBox::Information, ProgramTitle(),
                              waitingText,
                              QMessageBox::Cancel, window_);
    waiting->setObjectName(QStringLiteral("WaitingForLog"));
    waiting->setAttribute(Qt::WA_DeleteOnClose);
    waiting->setWindowModality(Qt::ApplicationModal);
    waiting->button(QMessageBox::Cancel)->setText(tr("&Cancel"));
    // Closing the box in any way asks the work to stop; the loop still waits for the work to end.
    connect(waiting, &QMessageBox::finished, this, [&stop] { stop.request_stop(); });
    waiting->show();
  });
  later.start(kWaitingBoxDelayMs);
  // A job already finished needs no loop.
  if (!watcher.isFinished()) {
    loop.exec();
  }
  later.stop();
  // The QPointer is null once the box was closed and deleted on close.
  if (waiting != nullptr) {
    // Disconnected before closing, so the finished() handler, which holds stop by reference, is
    // not called once this function's locals are gone.
    waiting->disconnect(this);
    waiting->close();
  }
  return watcher.result();
}

void StartCycle::press(job::JobRequest request) {
  // While the reset button shows, the job is done: a click, Space or Enter that
  // still reaches START beneath it must not write the file again.
  if (running_ || locked()) {
    return;
  }
  check(std::move(request));
}

void StartCycle::check(job::JobRequest request) {
  // Set before the work starts, since the nested loop lets further START presses arrive meanwhile.
  running_ = true;
  job::CheckOutcome checked = runBeside<job::CheckOutcome>([&request](std::stop_token stop) {
    // The copy carries the token, leaving request untouched for the write that may follow.
    job::JobRequest asked = request;
    asked.stop = std::move(stop);
    return job::CheckJob(asked);
  }, WaitingText(request));
  running_ = false;
  // A CheckOutcome is Refused, Repeats or Ready; anything not the first two is taken as Ready
  // below.
  if (const auto* refused = std::get_if<job::Refused>(&checked)) {
    refuse(*refused, request);
    return;
  }
  if (auto* repeats = std::get_if<job::Repeats>(&checked)) {
    askToEngraveAgain(std::move(request), std::move(repeats->ready));
    return;
  }
  write(request, std::get<job::Ready>(checked));
}

void StartCycle::askToEngraveAgain(job::JobRequest request, job::Ready ready) {
  auto* box = new QMessageBox(QMessageBox::Question, ProgramTitle(),
                              RepeatQuestion(ready.repeated), QMessageBox::NoButton, window_);
  box->setObjectName(QStringLiteral("RepeatQuestion"));
  QPushButton* again = box->addButton(tr("&Engrave Again"), QMessageBox::AcceptRole);
  again->setObjectName(QStringLiteral("EngraveAgain"));
  QPushButton* cancel = box->addButton(QMessageBox::Cancel);
  cancel->setText(tr("&Cancel"));
  // Cancel is both default and escape, so Enter or Esc never engraves again.
  box->setDefaultButton(cancel);
  box->setEscapeButton(cancel);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::ApplicationModal);
  // The box is not modal to this code's flow: show() returns at once, and this flag keeps START
  // out until a button is clicked.
  running_ = true;  // START waits for the answer
  connect(box, &QMessageBox::buttonClicked, this,
          [this, box, again, request = std::move(request),
           ready = std::move(ready)](QAbstractButton* clicked) {
            box->close();
            running_ = false;
            // Only Engrave Again writes; Cancel or closing the box leaves nothing written.
            if (clicked == again && !locked()) {
              write(request, ready);
            }
          });
  box->show();
}

void StartCycle::write(const job::JobRequest& request, const job::Ready& ready) {
  // Locked before the write starts, as the nested loop keeps the window's entries live during it.
  emit heightUsed(FromStd(ready.job.used_height));
  locked_ = true;
  emit lockChanged(true);
  // The keyboard leaves START; it goes to the reset button once that can be pressed.
  if (start_->hasFocus()) {
    start_->clearFocus();
  }

  running_ = true;
  const job::WriteOutcome outcome =
      runBeside<job::WriteOutcome>([&request, &ready](std::stop_token stop) {
        job::JobRequest asked = request;
        asked.stop = std::move(stop);
        return job::WriteJob(asked, ready);
      }, WaitingText(request));
  running_ = false;

  if (const auto* refused = std::get_if<job::Refused>(&outcome)) {
    // A refusal at write time unlocks and is reported as one at check time is.
    locked_ = false;
    emit lockChanged(false);
    refuse(*refused, request);
    return;
  }
  const auto* failed = std::get_if<job::WriteFailed>(&outcome);
  // A failure with the program still in place counts as written and goes on to the reset and the
  // notes below.
  if (failed != nullptr && !failed->program_in_place) {
    locked_ = false;
    emit lockChanged(false);
    emit problem(WriteFailedText(*failed));
    return;
  }
  // "File Saved" only once it is: not while the job log keeps the job waiting.
  reset_->setEnabled(false);
  reset_->show();
  reset_->raise();
  timer_->start();
  if (const std::optional<QString> notes = WrittenNotes(request, outcome)) {
    emit problem(*notes);
  }
  emit written();
}

void StartCycle::refuse(const job::Refused& refused, const job::JobRequest& request) {
  const QString text =
      RefusalText(refused, request.log.value_or(std::filesystem::path()), request.entries.units);
  const auto* log = std::get_if<joblog::LogError>(&refused.reason);
  // A registry on a server is no file to rename aside: only the refusal is shown.
  if (log != nullptr && request.log && !joblog::IsServerAddress(request.log->native()) &&
      job::CanSetAside(log->problem)) {
    emit unusableLog(text, QFile::decodeName(request.log->c_str()));
    return;
  }
  emit problem(text);
}

void StartCycle::onTimer() {
  reset_->setEnabled(true);
  reset_->setText(tr("File Saved:      Press for Reset"));
  reset_->setFocus();
}

void StartCycle::onResetClicked() {
  reset_->hide();
  locked_ = false;
  emit lockChanged(false);
  emit reset();
}

}  // namespace serial_engraver
