#include "ui/JobLogModel.h"

#include <algorithm>
#include <string>

#include "joblog/JobColumns.h"
#include "joblog/OpenRegistry.h"
#include "ui/ControllerChoice.h"
#include "ui/QtText.h"
#include "ui/UnitsSetting.h"

namespace serial_engraver {
namespace {

// The columns the window shows, from left to right, as joblog/ lists them with
// the CSV's: header, field (shown also as the tooltip, for a cut-off path or
// digest) and alignment.
const std::vector<const joblog::JobColumn*>& Columns() {
  static const std::vector<const joblog::JobColumn*> columns = joblog::WindowColumns();
  return columns;
}

// The column at index, or nothing outside the table.
const joblog::JobColumn* ColumnAt(int index) {
  return index >= 0 && static_cast<std::size_t>(index) < Columns().size()
             ? Columns()[static_cast<std::size_t>(index)]
             : nullptr;
}

// The view's own alignment for text, spelled out so that a column can differ.
Qt::Alignment AlignmentOf(joblog::CellAlignment alignment) {
  switch (alignment) {
    case joblog::CellAlignment::Right:
      return Qt::AlignRight | Qt::AlignVCenter;
    case joblog::CellAlignment::Left:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

JobLogModel::JobLogModel(std::filesystem::path log, QObject* parent)
    : QAbstractTableModel(parent), log_(std::move(log)) {}

joblog::LogResult<std::vector<joblog::JobRecord>> JobLogModel::Read(
    const std::filesystem::path& log) {
  auto opened = joblog::OpenRegistry(log, joblog::Creation::Never);
  return opened ? opened.value()->All()
                : joblog::LogResult<std::vector<joblog::JobRecord>>(opened.error());
}

std::optional<joblog::LogError> JobLogModel::show(
    joblog::LogResult<std::vector<joblog::JobRecord>> all) {
  beginResetModel();
  records_.clear();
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
  return parent.isValid() ? 0 : static_cast<int>(Columns().size());
}

QVariant JobLogModel::data(const QModelIndex& index, int role) const {
  const joblog::JobColumn* column = index.isValid() ? ColumnAt(index.column()) : nullptr;
  if (column == nullptr) {
    return {};
  }
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
      const std::string text = joblog::FieldText(*column, record(index.row()));
      // The profile by the one name the window gives it everywhere; the log and
      // the CSV keep the name --controller takes.
      if (column->sql_name == "controller") {
        if (const std::optional<ControllerProfile> profile = ProfileNamed(text)) {
          return ControllerName(*profile);
        }
      }
      // Lengths with their unit: the log holds inch and millimetre jobs side by side.
      if ((column->sql_name == "text_height" || column->sql_name == "depth") && !text.empty()) {
        const std::string& units = record(index.row()).units;
        if (units == joblog::kInchUnits || units == joblog::kMillimetreUnits) {
          return tr("%1 %2").arg(FromStd(text), UnitsSymbol(units == joblog::kMillimetreUnits
                                                                 ? Units::Millimetre
                                                                 : Units::Inch));
        }
      }
      return FromStd(text);
    }
    case Qt::TextAlignmentRole:
      return static_cast<int>(AlignmentOf(column->window->alignment));
    default:
      return {};
  }
}

QVariant JobLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
  const joblog::JobColumn* column = orientation == Qt::Horizontal ? ColumnAt(section) : nullptr;
  if (column == nullptr || role != Qt::DisplayRole) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  // Translated in this class's context, the headers being English texts of joblog/.
  return tr(column->window->header);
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
