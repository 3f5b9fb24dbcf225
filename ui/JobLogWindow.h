// File > Job Log...: the logged jobs, newest first, a box to find the job that
// engraved a given serial, and Export CSV... writing the same CSV as the command
// line's --log-export. The table follows the log: it is read again when the log
// file changes (a job logged by the command line or another window) and whenever
// the window is activated, and Find asks the log itself. Void... marks the selected
// job void (its plates were scrapped), with a reason, as the command line's --void does;
// Release... frees a reserved or failed job whose program was never cut, as --release does.
// Every read and change of the log runs beside the window's event loop, one at a
// time: a registry on a server that does not answer shows "Waiting for the job
// log…" and the window stays usable.
#pragma once

#include <QString>
#include <QWidget>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "job/ExportLog.h"
#include "job/JobStateChange.h"
#include "job/VoidJob.h"
#include "joblog/JobRecord.h"
#include "joblog/LogError.h"

class QFileSystemWatcher;
class QInputDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace serial_engraver {

class JobLogModel;

class JobLogWindow : public QWidget {
  Q_OBJECT

 public:
  JobLogWindow(std::filesystem::path log, QWidget* parent = nullptr);

  // Reads the log again and shows what it holds, or why it could not be read.
  void reload();
  // Selects the jobs that engraved serial (digits) and says which they are.
  void findSerial(const QString& serial);
  // Writes the whole log as CSV to path in one step; exported() tells how it went,
  // after telling why when it did not.
  void exportCsv(const QString& path);
  // True while the log is being read or changed.
  [[nodiscard]] bool busy() const { return asking_; }
  // Where Export CSV...'s file dialog starts: the folder of the last export while
  // it is there, else the home folder.
  [[nodiscard]] static QString exportFolder();

 signals:
  // Export CSV... ended: true when the file at path holds the log's CSV.
  void exported(bool written);

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void chooseExportFile();
  // Void... (its plates were scrapped) or Release... (its program was never cut):
  // asks why, asks to confirm, then changes the selected job's state in the log
  // and shows the table again.
  void askToChangeSelectedJob(job::StateChange change);
  void confirmChange(const joblog::JobRecord& job, const QString& reason, job::StateChange change);
  void changeJob(std::int64_t job, const QString& reason, job::StateChange change);
  void showChanged(std::int64_t job, const QString& reason, job::StateChange change,
                   const job::StateChangeOutcome& outcome);
  void showExported(const QString& path, const job::ExportOutcome& outcome);
  // Void Plates... (some plates of the selected job were scrapped): asks which and
  // why, asks to confirm, then marks those plates void; the rest of the job stays.
  void askForPlatesToVoid();
  void confirmPlatesVoid(const joblog::JobRecord& job, const std::vector<std::int64_t>& plates,
                         const QString& reason);
  void voidPlates(std::int64_t job, const std::vector<std::int64_t>& plates,
                  const QString& reason);
  void showPlatesVoided(std::int64_t job, const std::vector<std::int64_t>& plates,
                        const QString& reason, const job::PlateVoidOutcome& outcome);
  // A dialog that asks for a text and offers Next... once `acceptable` takes it.
  QInputDialog* askText(const QString& name, const QString& title, const QString& label,
                        std::function<bool(const QString&)> acceptable);

  // A question to the log: asked on a worker thread, it gives what is then done
  // with its answer on the window's thread (never if the window is gone).
  using Answer = std::function<void()>;
  using Question = std::function<Answer()>;
  // A read of the table (and of the searched serial's jobs), made when it starts:
  // one waiting at most, as each reads the log as it then is; or a change.
  enum class Kind { Table, Change };
  void ask(Kind kind, Question question);
  void askNext();
  // What one read of the log gave.
  struct LogView {
    std::vector<std::int64_t> state;  // the log's files before the read
    joblog::LogResult<std::vector<joblog::JobRecord>> all;
    std::optional<std::string> serial;  // the searched serial, when one was
    std::optional<joblog::LogResult<std::vector<joblog::JobRecord>>> holding;  // its jobs
    std::vector<joblog::PlateVoid> voided;  // their plates made void on their own
  };
  [[nodiscard]] static LogView Read(const std::filesystem::path& log,
                                    const std::optional<std::string>& serial);
  void showView(LogView view);
  // Selects the rows of the jobs that engraved serial and says which they are.
  void showJobsOf(const std::string& serial,
                  const joblog::LogResult<std::vector<joblog::JobRecord>>& found,
                  const std::vector<joblog::PlateVoid>& voided);
  void showProblem(const joblog::LogError& error);
  // Watches the log file, its write-ahead file and its folder (for a log or a
  // write-ahead file made later); files that were replaced are watched again.
  void watchLog();
  // The watcher saw a change of the log's files: reads the log if what it holds changed.
  void logTouched();

  JobLogModel* model_ = nullptr;
  QTableView* table_ = nullptr;
  QLineEdit* find_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* newLog_ = nullptr;  // Start a New Log...: sets a damaged log aside
  QFileSystemWatcher* watcher_ = nullptr;
  QTimer* changed_ = nullptr;  // one reload for the several changes a write makes
  std::optional<std::string> searched_;  // the serial text of the find result shown
  std::vector<std::int64_t> readState_;     // the log's files when it was last read
  bool unread_ = true;                      // the status line names no state of the log yet
  bool findShown_ = false;  // the status line tells what Find found for searched_
  std::optional<std::int64_t> selectAfterRead_;  // the job to select once the table is read
  std::deque<std::pair<Kind, Question>> questions_;  // waiting for the one being asked
  bool asking_ = false;
  QTimer* late_ = nullptr;  // says the log is being waited for, when its answer is late
};

}  // namespace serial_engraver
