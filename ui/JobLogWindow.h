// File > Job Log...: the logged jobs, newest first, a box to find the job that
// engraved a given serial, and Export CSV... writing the same CSV as the command
// line's --log-export.
#pragma once

#include <QString>
#include <QWidget>
#include <filesystem>

class QLabel;
class QLineEdit;
class QTableView;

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

 private:
  void chooseExportFile();

  JobLogModel* model_ = nullptr;
  QTableView* table_ = nullptr;
  QLineEdit* find_ = nullptr;
  QLabel* status_ = nullptr;
};

}  // namespace serial_engraver
