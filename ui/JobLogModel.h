// The logged jobs as a table for QTableView, newest first; read through joblog/,
// the same code the command line uses, by the window that shows them (beside its
// event loop: a registry on a server may take long to answer).
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

#include "joblog/JobRecord.h"
#include "joblog/LogError.h"

namespace serial_engraver {

class JobLogModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit JobLogModel(std::filesystem::path log, QObject* parent = nullptr);

  // Every record of the log at `log`, oldest first. Safe on any thread: the view's
  // reads run on a worker.
  [[nodiscard]] static joblog::LogResult<std::vector<joblog::JobRecord>> Read(
      const std::filesystem::path& log);
  // Shows what a Read() gave: the records, or an empty table with the reason when
  // the log could not be read.
  std::optional<joblog::LogError> show(joblog::LogResult<std::vector<joblog::JobRecord>> read);

  [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                    int role = Qt::DisplayRole) const override;

  // The row of the job with this id, or -1 when the table does not hold it.
  [[nodiscard]] int rowOfJob(std::int64_t id) const;
  [[nodiscard]] const joblog::JobRecord& record(int row) const {
    return records_[static_cast<std::size_t>(row)];
  }
  // The records oldest first, as the CSV lists them.
  [[nodiscard]] std::vector<joblog::JobRecord> oldestFirst() const;
  [[nodiscard]] const std::filesystem::path& path() const { return log_; }

 private:
  std::filesystem::path log_;
  std::vector<joblog::JobRecord> records_;  // newest first
};

}  // namespace serial_engraver
