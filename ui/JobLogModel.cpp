#include "ui/JobLogModel.h"

#include <algorithm>

#include "joblog/JobLog.h"
#include "ui/QtText.h"

namespace serial_engraver {
namespace {

enum Column {
  Job,
  Time,
  First,
  Last,
  Plates,
  File,
  Height,
  Depth,
  Controller,
  User,
  Host,
  Sha256,
  kColumns
};

}  // namespace

JobLogModel::JobLogModel(std::filesystem::path log, QObject* parent)
    : QAbstractTableModel(parent), log_(std::move(log)) {}

std::optional<joblog::LogError> JobLogModel::reload() {
  beginResetModel();
  records_.clear();
  auto opened = joblog::JobLog::Open(log_, joblog::Creation::Never);
  auto all =
      opened ? opened->All() : joblog::LogResult<std::vector<joblog::JobRecord>>(opened.error());
  std::optional<joblog::LogError> problem;
  if (all) {
    records_ = std::move(all.value());
    std::reverse(records_.begin(), records_.end());
  } else {
    problem = all.error();
  }
  endResetModel();
  return problem;
}

int JobLogModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(records_.size());
}

int JobLogModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant JobLogModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) {
    return {};
  }
  const joblog::JobRecord& r = record(index.row());
  switch (index.column()) {
    case Job:
      return QString::number(r.id);
    case Time:
      return FromStd(r.time);
    case First:
      return FromStd(r.first_serial);
    case Last:
      return FromStd(r.last_serial);
    case Plates:
      return QString::number(r.plate_count);
    case File:
      return FromStd(r.output_path);
    case Height:
      return FromStd(r.text_height);
    case Depth:
      return FromStd(r.depth);
    case Controller:
      return FromStd(r.controller);
    case User:
      return FromStd(r.user);
    case Host:
      return FromStd(r.host);
    case Sha256:
      return FromStd(r.sha256);
    default:
      return {};
  }
}

QVariant JobLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  switch (section) {
    case Job:
      return tr("Job");
    case Time:
      return tr("Time (UTC)");
    case First:
      return tr("First");
    case Last:
      return tr("Last");
    case Plates:
      return tr("Plates");
    case File:
      return tr("File");
    case Height:
      return tr("Height");
    case Depth:
      return tr("Depth");
    case Controller:
      return tr("Controller");
    case User:
      return tr("User");
    case Host:
      return tr("Host");
    case Sha256:
      return tr("SHA-256");
    default:
      return {};
  }
}

std::vector<int> JobLogModel::rowsWithSerial(joblog::Serial serial) const {
  std::vector<int> rows;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    const auto first = records_[i].FirstValue();
    const auto last = records_[i].LastValue();
    if (first && last && *first <= serial && serial <= *last) {
      rows.push_back(static_cast<int>(i));
    }
  }
  return rows;
}

std::vector<joblog::JobRecord> JobLogModel::oldestFirst() const {
  return std::vector<joblog::JobRecord>(records_.rbegin(), records_.rend());
}

}  // namespace serial_engraver
