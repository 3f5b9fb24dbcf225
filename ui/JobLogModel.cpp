#include "ui/JobLogModel.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "joblog/JobLog.h"
#include "ui/QtText.h"

namespace serial_engraver {
namespace {

using joblog::JobRecord;

// One column of the table: its header (translated in JobLogModel's context), the
// record's field it shows (also as the tooltip, for a cut-off path or digest),
// and how the field is aligned in its cells.
struct Column {
  const char* header;
  QString (*field)(const JobRecord& record);
  Qt::Alignment alignment;
};

template <std::string JobRecord::*kField>
QString TextOf(const JobRecord& record) {
  return FromStd(record.*kField);
}

template <std::int64_t JobRecord::*kField>
QString NumberOf(const JobRecord& record) {
  return QString::number(record.*kField);
}

// The view's own alignment for text, spelled out so that a column can differ.
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

// The columns from left to right; a new column is one row here.
const std::array kColumns{
    Column{QT_TRANSLATE_NOOP("serial_engraver::JobLogModel", "Job"), NumberOf<&JobRecord::id>,
           kLeft},
    Column{QT_TRANSLATE_NOOP("serial_engraver::JobLogModel", "Time (UTC)"),
           TextOf<&JobRecord::time>, kLeft},
    Column{QT_TRANSLATE_NOOP("serial_engraver::JobLogModel", "First"),
           TextOf<&JobRecord::first_serial>, kLeft},
    Column{QT_TRANSLATE_NOOP("serial_engraver::JobLogModel", "Last"),
           TextOf<&JobRecord::last_serial>, kLeft},
    Column{QT_TRANSLATE_NOOP("serial_engraver::JobLogModel", "Plates"),
           NumberOf<&JobRecord::plate_count>, kLeft},
    Column{QT_TRANSLATE_NOOP("serial_engraver::JobLogModel", "File"),
           TextOf<&JobRecord::output_path>, kLeft},
    Column{QT_TRANSLATE_NOOP("serial_engraver::JobLogModel", "Height"),
           TextOf<&JobRecord::text_height>, kLeft},
    Column{QT_TRANSLATE_NOOP("serial_engraver::JobLogModel", "Depth"), TextOf<&JobRecord::depth>,
           kLeft},
    Column{QT_TRANSLATE_NOOP("serial_engraver::JobLogModel", "Controller"),
           TextOf<&JobRecord::controller>, kLeft},
    Column{QT_TRANSLATE_NOOP("serial_engraver::JobLogModel", "User"), TextOf<&JobRecord::user>,
           kLeft},
    Column{QT_TRANSLATE_NOOP("serial_engraver::JobLogModel", "Host"), TextOf<&JobRecord::host>,
           kLeft},
    Column{QT_TRANSLATE_NOOP("serial_engraver::JobLogModel", "SHA-256"), TextOf<&JobRecord::sha256>,
           kLeft},
};

// The column at index, or nothing outside the table.
const Column* ColumnAt(int index) {
  return index >= 0 && static_cast<std::size_t>(index) < kColumns.size()
             ? &kColumns[static_cast<std::size_t>(index)]
             : nullptr;
}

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
  return parent.isValid() ? 0 : static_cast<int>(kColumns.size());
}

QVariant JobLogModel::data(const QModelIndex& index, int role) const {
  const Column* column = index.isValid() ? ColumnAt(index.column()) : nullptr;
  if (column == nullptr) {
    return {};
  }
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return column->field(record(index.row()));
    case Qt::TextAlignmentRole:
      return static_cast<int>(column->alignment);
    default:
      return {};
  }
}

QVariant JobLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
  const Column* column = orientation == Qt::Horizontal ? ColumnAt(section) : nullptr;
  if (column == nullptr || role != Qt::DisplayRole) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  return tr(column->header);
}

int JobLogModel::rowOfJob(std::int64_t id) const {
  const auto found = std::find_if(records_.begin(), records_.end(),
                                  [id](const joblog::JobRecord& record) { return record.id == id; });
  return found == records_.end() ? -1 : static_cast<int>(found - records_.begin());
}

std::vector<joblog::JobRecord> JobLogModel::oldestFirst() const {
  return std::vector<joblog::JobRecord>(records_.rbegin(), records_.rend());
}

}  // namespace serial_engraver
