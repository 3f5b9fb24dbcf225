// START's cycle, apart from the window that shows it: check the job, ask before
// engraving serials again, write and record it, then lock the entries until the
// reset button (shown over START, pressable two seconds after the write) is
// pressed. The job runs beside the window's event loop: a job log that another
// program keeps locked, or a server that has not answered yet, shows a waiting
// box with Cancel instead of freezing the window. It knows the job pipeline and
// Qt, never the window: it tells it through signals.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <stop_token>

#include "job/JobOutcome.h"
#include "job/JobRequest.h"

class QPushButton;
class QTimer;
class QWidget;

namespace serial_engraver {

class StartCycle : public QObject {
  Q_OBJECT

 public:
  // How long the reset button stays disabled after a file was written.
  static constexpr int kResetDelayMs = 2000;
  // A job still running after this long shows the waiting box.
  static constexpr int kWaitingBoxDelayMs = 400;

  // start and reset are the window's buttons; dialogs open over `window`.
  StartCycle(QPushButton* start, QPushButton* reset, QWidget* window);

  // START pressed with this request; ignored while a job runs or its reset shows.
  void press(job::JobRequest request);

  // True from the start of the write until the reset: the entries stay locked.
  [[nodiscard]] bool locked() const;

 signals:
  // The entries are to be locked (a job is being written) or unlocked (the reset,
  // or a write that failed).
  void lockChanged(bool locked);
  // The text height the job engraves, for the Text Height box ("0.124").
  void heightUsed(const QString& height);
  // A refusal, a failure, or a note about a written job, for a message box.
  void problem(const QString& text);
  // A refusal because the job log at `log` cannot be used as it is (damaged, or not
  // a job log): the window may offer to set it aside. Instead of problem().
  void unusableLog(const QString& text, const QString& log);
  // A job was written (and perhaps recorded): the log's views may refresh.
  void written();
  // The reset was pressed: the window empties the starting number and puts the
  // count back.
  void reset();

 private:
  // Runs work on a worker thread, the window's events going on meanwhile; after
  // kWaitingBoxDelayMs a box saying waitingText offers Cancel, which asks the job
  // to stop waiting.
  template <typename Result>
  Result runBeside(const std::function<Result(std::stop_token)>& work,
                   const QString& waitingText);
  void check(job::JobRequest request);
  void askToEngraveAgain(job::JobRequest request, job::Ready ready);
  void write(const job::JobRequest& request, const job::Ready& ready);
  // Tells why the job was refused: problem(), or unusableLog() for a log that
  // cannot be used as it is.
  void refuse(const job::Refused& refused, const job::JobRequest& request);
  void onTimer();
  void onResetClicked();

  QPushButton* start_;
  QPushButton* reset_;
  QPointer<QWidget> window_;
  QTimer* timer_;
  bool running_ = false;
  bool locked_ = false;  // from the write until the reset
};

}  // namespace serial_engraver
