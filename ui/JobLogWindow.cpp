#include "ui/JobLogWindow.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

#include "generator/JobLimits.h"
#include "joblog/CsvExport.h"
#include "ui/JobLogModel.h"
#include "ui/JobLogWords.h"
#include "ui/ProblemBox.h"
#include "ui/SaveInOneStep.h"

namespace serial_engraver {

JobLogWindow::JobLogWindow(std::filesystem::path log, QWidget* parent)
    : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("JobLog"));
  setWindowTitle(tr("Job Log"));
  setAttribute(Qt::WA_DeleteOnClose);
  model_ = new JobLogModel(std::move(log), this);

  auto* label = new QLabel(tr("Find the job that engraved serial:"), this);
  find_ = new QLineEdit(this);
  find_->setObjectName(QStringLiteral("FindSerial"));
  find_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,15}")), find_));
  label->setBuddy(find_);
  auto* findButton = new QPushButton(tr("&Find"), this);
  findButton->setObjectName(QStringLiteral("FindButton"));
  auto* exportButton = new QPushButton(tr("Export CSV..."), this);
  exportButton->setObjectName(QStringLiteral("ExportCsv"));

  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("JobTable"));
  table_->setModel(model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::MultiSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("FindResult"));
  status_->setWordWrap(true);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* top = new QHBoxLayout;
  top->addWidget(label);
  top->addWidget(find_, 1);
  top->addWidget(findButton);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(status_, 1);
  bottom->addWidget(exportButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(table_, 1);
  layout->addLayout(bottom);
  resize(900, 420);

  connect(findButton, &QPushButton::clicked, this, [this] { findSerial(find_->text()); });
  connect(find_, &QLineEdit::returnPressed, this, [this] { findSerial(find_->text()); });
  connect(exportButton, &QPushButton::clicked, this, &JobLogWindow::chooseExportFile);
  reload();
}

bool JobLogWindow::reload() {
  const auto problem = model_->reload();
  if (problem) {
    status_->setText(tr("The job log could not be read: %1").arg(LogProblemText(*problem)));
  } else {
    status_->setText(tr("%n job(s) in %1", nullptr, model_->rowCount())
                         .arg(QString::fromStdString(model_->path().string())));
  }
  table_->resizeColumnsToContents();
  return !problem;
}

void JobLogWindow::findSerial(const QString& serial) {
  table_->clearSelection();
  const auto value = DigitTextValue(serial.toStdString());
  if (serial.isEmpty() || !value) {
    status_->setText(tr("Type a serial number of at most 15 digits."));
    return;
  }
  const std::vector<int> rows = model_->rowsWithSerial(static_cast<joblog::Serial>(*value));
  if (rows.empty()) {
    status_->setText(tr("No logged job engraved %1.").arg(*value));
    return;
  }
  QStringList jobs;
  for (const int row : rows) {
    table_->selectionModel()->select(model_->index(row, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    jobs << tr("job %1 (%2)").arg(model_->record(row).id).arg(JobLine(model_->record(row)));
  }
  table_->scrollTo(model_->index(rows.front(), 0));
  status_->setText(tr("%1 was engraved by %2.").arg(*value).arg(jobs.join(QStringLiteral("; "))));
}

bool JobLogWindow::exportCsv(const QString& path) {
  // The newest state of the log, not the one shown when the window opened.
  if (!reload()) {
    ShowProblem(this, windowTitle(), status_->text() + tr("\n\nNothing was exported."));
    return false;
  }
  const std::vector<joblog::JobRecord> records = model_->oldestFirst();
  const SaveResult saved =
      SaveInOneStep(path, [&records](std::ostream& out) { joblog::WriteCsv(out, records); });
  if (saved.problem) {
    ShowProblem(this, windowTitle(),
                tr("Could not export the job log to \"%1\": %2").arg(path, *saved.problem));
    return saved.replaced;
  }
  status_->setText(
      tr("%n job(s) exported to %1", nullptr, static_cast<int>(records.size())).arg(path));
  return true;
}

void JobLogWindow::chooseExportFile() {
  const QString path = QFileDialog::getSaveFileName(
      this, tr("Export CSV"), QStringLiteral("jobs.csv"), tr("CSV files (*.csv);;All files (*)"));
  if (!path.isEmpty()) {
    exportCsv(path);
  }
}

}  // namespace serial_engraver
