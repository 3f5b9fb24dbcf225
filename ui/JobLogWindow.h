// File > Job Log...: the logged jobs, newest first, a box to find the job that
// engraved a given serial, and Export CSV... writing the same CSV as the command
// line's --log-export. The table follows the log: it is read again when the log
// file changes (a job logged by the command line or another window) and whenever
// the window is activated, and Find asks the log itself. Void... marks the selected
// job void (its plates were scrapped), with a reason, as the command line's --void does;
// Release... frees a reserved or failed job whose program was never cut, as --release does.
#pragma once

#include <QString>
#include <QWidget>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "job/JobStateChange.h"
#include "joblog/JobRecord.h"
#include "joblog/LogError.h"

class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QTableView;
class QTimer;

namespace serial_engraver {

class JobLogModel;

class JobLogWindow : public QWidget {
  Q_OBJECT

 public:
  JobLogWindow(std::filesystem::path log, QWidget* parent = nullptr);

  // Reads the log again and shows what it holds, or why it could not be read (false).
  bool reload();
  // Selects the jobs that engraved serial (digits) and says which they are.
  void findSerial(const QString& serial);
  // Writes the whole log as CSV to path in one step; false after telling why.
  bool exportCsv(const QString& path);
  // Where Export CSV...'s file dialog starts: the folder of the last export while
  // it is there, else the home folder.
  [[nodiscard]] static QString exportFolder();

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
  // Asks the log which jobs engraved serial, selects their rows and says which they are.
  void showJobsOf(const std::string& serial);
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
  QFileSystemWatcher* watcher_ = nullptr;
  QTimer* changed_ = nullptr;  // one reload for the several changes a write makes
  std::optional<std::string> searched_;  // the serial text of the find result shown
  std::vector<std::int64_t> readState_;     // the log's files when it was last read
  bool unread_ = true;                      // the status line names no state of the log yet
};

}  // namespace serial_engraver
