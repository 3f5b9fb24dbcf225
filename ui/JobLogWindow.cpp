/*
 * Shows the job log in a table, finds the jobs that engraved a serial, voids or releases a job or
 * some of its plates, and exports the log as CSV. Every read and change is a question in one
 * queue, run one at a time beside the event loop. Each question returns an Answer, which runs back
 * on the window's thread and then lets the next question start. A table read is queued at most
 * once and takes the searched serial as it is when the read starts. Reads follow a file watcher, a
 * poll for a server, activation and each change. The fields searched_, findShown_, unread_ and
 * selectAfterRead_ decide what a finished read does to the status line and the selection.
 */
#include "ui/JobLogWindow.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "generator/JobLimits.h"
#include "serial/SerialFormat.h"
#include "job/ExportLog.h"
#include "job/JobStateChange.h"
#include "job/SetLogAside.h"
#include "joblog/CsvExport.h"
#include "joblog/OpenRegistry.h"
#include "joblog/ServerAddress.h"
#include "joblog/SetupRecord.h"
#include "ui/JobLogModel.h"
#include "ui/JobLogWords.h"
#include "ui/NewLogOffer.h"
#include "ui/ProblemBox.h"
#include "ui/QtText.h"
#include "ui/RunBeside.h"
#include "ui/StartWords.h"
#include "ui/ScreenFit.h"
#include "ui/StoredSettings.h"

namespace serial_engraver {
namespace {

// Remembers the folder of the last export; exportFolder reads it and chooseExportFile writes it.
constexpr const char* kExportFolderKey = "jobLog/exportFolder";

// A write to the log changes the file, its write-ahead file and the folder within
// a few milliseconds: they are read once, after this pause.
constexpr int kChangeSettleMs = 100;
// How often a registry on a server is read again while the window is open.
constexpr int kServerPollMs = 5000;
// An answer of the log later than this is waited for in words.
constexpr int kLateAnswerMs = 400;

// The selected jobs by their ids, which stay the same when the table is read again.
std::vector<std::int64_t> SelectedJobs(const QTableView* table, const JobLogModel* model) {
  std::vector<std::int64_t> ids;
  // A view row is used as a model row directly: the table shows model_ itself, with nothing in
  // between.
  for (const QModelIndex& row : table->selectionModel()->selectedRows()) {
    ids.push_back(model->record(row.row()).id);
  }
  return ids;
}

// What tells one state of the log from another: the size and time of change of the
// log file and of its write-ahead file while that holds anything. SQLite writes a
// record into the write-ahead file and later copies it into the log file.
std::vector<std::int64_t> LogFileState(const std::filesystem::path& log) {
  std::vector<std::int64_t> state;
  // Each of the two files adds two numbers, so the state always holds four. A missing or empty
  // file gives -1, -1, so an emptied write-ahead file reads the same as an absent one. Example: a
  // log of 8192 bytes and no write-ahead file give {8192, its time, -1, -1}.
  for (const std::filesystem::path& file : {log, std::filesystem::path(log.string() + "-wal")}) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error || size == 0) {
      state.insert(state.end(), {-1, -1});
      continue;
    }
    // A time that cannot be read keeps the size and puts -1 for the time.
    const auto changed = std::filesystem::last_write_time(file, error);
    state.push_back(static_cast<std::int64_t>(size));
    state.push_back(error ? -1 : static_cast<std::int64_t>(changed.time_since_epoch().count()));
  }
  return state;
}

}  // namespace

// Builds the widgets and wires each button to the queued questions. Then it starts watching the
// log file, or polling a server, and asks for the first read. The window deletes itself when
// closed.
JobLogWindow::JobLogWindow(std::filesystem::path log, QWidget* parent)
    : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("JobLog"));
  setWindowTitle(tr("Job Log"));
  setAttribute(Qt::WA_DeleteOnClose);
  // `log` is moved into the model here; from now on the path is read back through model_->path().
  model_ = new JobLogModel(std::move(log), this);

  auto* label = new QLabel(tr("Find the job that engraved &serial:"), this);
  find_ = new QLineEdit(this);
  find_->setObjectName(QStringLiteral("FindSerial"));
  // The characters a plate can carry; small letters too, found as the capitals
  // they are engraved as.
  find_->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9A-Za-z./ -]{0,%1}").arg(kMaxSerialLength)), find_));
  // The label's &serial makes Alt+S move the focus to the entry.
  label->setBuddy(find_);
  auto* findButton = new QPushButton(tr("&Find"), this);
  findButton->setObjectName(QStringLiteral("FindButton"));
  auto* exportButton = new QPushButton(tr("&Export CSV..."), this);
  exportButton->setObjectName(QStringLiteral("ExportCsv"));
  auto* voidButton = new QPushButton(tr("&Void..."), this);
  voidButton->setObjectName(QStringLiteral("VoidJob"));
  voidButton->setToolTip(tr("Mark the selected job void: its plates were scrapped"));
  auto* voidPlatesButton = new QPushButton(tr("Void &Plates..."), this);
  voidPlatesButton->setObjectName(QStringLiteral("VoidPlates"));
  voidPlatesButton->setToolTip(
      tr("Mark some plates of the selected job void: they alone were scrapped"));
  auto* releaseButton = new QPushButton(tr("&Release..."), this);
  releaseButton->setObjectName(QStringLiteral("ReleaseJob"));
  releaseButton->setToolTip(
      tr("Free the numbers of the selected reserved or failed job: its program was never cut"));
  // Shown only for a log file that cannot be used as it is, as its status line says.
  newLog_ = new QPushButton(tr("Start a &New Log..."), this);
  newLog_->setObjectName(QStringLiteral("StartNewLog"));
  // showProblem shows it for a problem that can be set aside; showView hides it again after a good
  // read.
  newLog_->hide();

  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("JobTable"));
  table_->setModel(model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The operator picks one job at a time; Void, Void Plates and Release act on the first selected
  // row.
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab goes on to the next control; the arrow keys move between the rows.
  table_->setTabKeyNavigation(false);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("FindResult"));
  status_->setWordWrap(true);
  // The operator can select and copy a problem's words from the status line.
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* top = new QHBoxLayout;
  top->addWidget(label);
  top->addWidget(find_, 1);
  top->addWidget(findButton);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(status_, 1);
  bottom->addWidget(newLog_);
  bottom->addWidget(voidButton);
  bottom->addWidget(voidPlatesButton);
  bottom->addWidget(releaseButton);
  bottom->addWidget(exportButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(table_, 1);
  layout->addLayout(bottom);
  setTabOrder(find_, findButton);
  setTabOrder(findButton, table_);
  setTabOrder(table_, voidButton);
  setTabOrder(voidButton, voidPlatesButton);
  setTabOrder(voidPlatesButton, releaseButton);
  setTabOrder(releaseButton, exportButton);
  // The starting size; showEvent fits the window onto the screen before it appears.
  resize(900, 420);

  // Escape closes the window, and WA_DeleteOnClose then deletes it.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
  // askNext starts this single-shot timer as each question begins, and the answer stops it. It
  // fires only when an answer takes longer than kLateAnswerMs.
  late_ = new QTimer(this);
  late_->setSingleShot(true);
  late_->setInterval(kLateAnswerMs);
  connect(late_, &QTimer::timeout, this, [this] {
    status_->setText(tr("Waiting for the job log…"));
    unread_ = true;  // the answer says again what the log holds
  });
  // The button and Enter both search for the entry's text as it stands.
  connect(findButton, &QPushButton::clicked, this, [this] { findSerial(find_->text()); });
  connect(find_, &QLineEdit::returnPressed, this, [this] { findSerial(find_->text()); });
  connect(exportButton, &QPushButton::clicked, this, &JobLogWindow::chooseExportFile);
  connect(voidButton, &QPushButton::clicked, this,
          [this] { askToChangeSelectedJob(job::StateChange::Void); });
  connect(voidPlatesButton, &QPushButton::clicked, this, &JobLogWindow::askForPlatesToVoid);
  connect(releaseButton, &QPushButton::clicked, this,
          [this] { askToChangeSelectedJob(job::StateChange::Release); });
  connect(newLog_, &QPushButton::clicked, this, [this] {
    // Once the log has been set aside, the callback reads the table again.
    AskToSetLogAside(this, windowTitle(), model_->path(), [this] { reload(); });
  });

  // Each watcher signal restarts this timer, so a burst of changes gives one logTouched after the
  // last of them. Example: changes at 0, 20 and 40 ms give one call near 140 ms.
  changed_ = new QTimer(this);
  changed_->setSingleShot(true);
  changed_->setInterval(kChangeSettleMs);
  connect(changed_, &QTimer::timeout, this, &JobLogWindow::logTouched);
  watcher_ = new QFileSystemWatcher(this);
  connect(watcher_, &QFileSystemWatcher::fileChanged, changed_, qOverload<>(&QTimer::start));
  connect(watcher_, &QFileSystemWatcher::directoryChanged, changed_, qOverload<>(&QTimer::start));
  // Returns at once for a server address, which has no file to watch.
  watchLog();
  // A registry on a server has no file to watch: it is read again every few
  // seconds while the window is open, for the other stations' jobs.
  if (joblog::IsServerAddress(model_->path().native())) {
    auto* poll = new QTimer(this);
    poll->setInterval(kServerPollMs);
    connect(poll, &QTimer::timeout, this, [this] {
      // A server still answering the last question is not asked again.
      if (isVisible() && !busy()) {
        reload();
      }
    });
    // The timer is a child of the window, so it stops when the window is deleted.
    poll->start();
  }
  // The first read is queued like any other, so the table fills when its answer arrives.
  reload();
}

// Watches the log's folder, the log file and its write-ahead file, each only once it exists and is
// not watched yet. The folder's signal reports a file created later. logTouched then calls this
// again and adds that file.
void JobLogWindow::watchLog() {
  if (joblog::IsServerAddress(model_->path().native())) {
    return;
  }
  const QString file = FromStd(model_->path().string());
  // The log's folder, or while it is missing the nearest folder above it that is there.
  QString folder = QFileInfo(file).absolutePath();
  // Climbs until a folder exists or the root is reached, where absolutePath gives the same path
  // back. Example: for /data/logs/jobs.db with /data/logs missing, /data is watched.
  while (!QFileInfo(folder).isDir() && QFileInfo(folder).absolutePath() != folder) {
    folder = QFileInfo(folder).absolutePath();
  }
  const QStringList wanted{folder, file, file + QStringLiteral("-wal")};
  const QStringList watched = watcher_->files() + watcher_->directories();
  for (const QString& path : wanted) {
    // The watcher cannot add a path that does not exist; such a path is added on a later call.
    if (!watched.contains(path) && QFileInfo::exists(path)) {
      watcher_->addPath(path);
    }
  }
}

// Runs kChangeSettleMs after the last change the watcher reported.
void JobLogWindow::logTouched() {
  watchLog();
  // Reading the log makes and removes its empty write-ahead file, which the
  // watcher reports too: only a change of what the log holds is read again.
  if (LogFileState(model_->path()) != readState_) {
    reload();
  }
}

// Takes two kinds of question. A change is always queued. A table read is dropped when one is
// already waiting, though not when one is running. Example: two reloads during a read leave one
// read waiting.
void JobLogWindow::ask(Kind kind, Question question) {
  // A read of the table waiting already will read whatever this one would.
  const bool tableWaits = std::any_of(questions_.begin(), questions_.end(),
                                      [](const auto& waiting) { return waiting.first == Kind::Table; });
  if (kind == Kind::Table && tableWaits) {
    return;
  }
  questions_.emplace_back(kind, std::move(question));
  askNext();
}

// asking_ keeps a single question running; the others wait in questions_ in the order they were
// asked.
void JobLogWindow::askNext() {
  if (asking_ || questions_.empty()) {
    return;
  }
  auto [kind, question] = std::move(questions_.front());
  questions_.pop_front();
  // A table read is built only now, not when it was queued. It reads the path and searched_ at
  // this moment, so a search typed while it waited is part of it.
  if (kind == Kind::Table) {
    // A read of the table asks as things are when it starts: the serial searched
    // for last.
    question = [this, log = model_->path(), serial = searched_] {
      return Answer([this, view = Read(log, serial)]() mutable { showView(std::move(view)); });
    };
  }
  asking_ = true;
  late_->start();
  // RunBeside runs the question away from the event loop and hands its Answer back to the
  // callback. asking_ is cleared and late_ stopped before the answer runs, because an answer that
  // calls reload() starts the next question at once and restarts late_. Stopping late_ afterwards
  // would cancel that new timer. The final askNext starts a waiting question when the answer asked
  // none.
  RunBeside<Answer>(this, std::move(question), [this](Answer answer) {
    asking_ = false;
    late_->stop();
    answer();
    askNext();
  });
}

// Runs beside the event loop and touches only its arguments, never the window.
JobLogWindow::LogView JobLogWindow::Read(const std::filesystem::path& log,
                                         const std::optional<std::string>& serial) {
  // The file state is taken before the log is read. A write that lands during the read changes the
  // files after this snapshot, so logTouched sees a state that differs and reads again. The Failed
  // error is only a starting value that the open's error or the records replace.
  LogView view{LogFileState(log), joblog::LogError{joblog::LogProblem::Failed, {}}, serial, {}, {}};
  auto opened = joblog::OpenRegistry(log, joblog::Creation::Never);
  if (!opened) {
    view.all = opened.error();
    return view;
  }
  view.all = opened.value()->All();
  // The jobs holding the serial are asked for only when the whole log was read and a search is on;
  // otherwise holding stays empty.
  if (view.all && serial) {
    view.holding = opened.value()->Holding(*serial);
    // A plate scrapped on its own is named with its job.
    if (*view.holding) {
      for (const joblog::JobRecord& job : view.holding->value()) {
        // A job whose voided plates cannot be read is still named, without them.
        if (auto voided = opened.value()->VoidedPlates(job.id)) {
          view.voided.insert(view.voided.end(), voided->begin(), voided->end());
        }
      }
    }
  }
  return view;
}

void JobLogWindow::reload() { ask(Kind::Table, {}); }

// Applies a finished table read, on the window's thread.
void JobLogWindow::showView(LogView view) {
  const int rowsBefore = model_->rowCount();
  const std::int64_t newestBefore = rowsBefore > 0 ? model_->record(0).id : 0;
  // The row count, the newest id and the selection are taken before the model resets, because the
  // reset loses them.
  const std::vector<std::int64_t> selected = SelectedJobs(table_, model_);

  readState_ = std::move(view.state);
  // On a problem the table is left empty and the old selection is not restored.
  if (const auto problem = model_->show(std::move(view.all))) {
    showProblem(*problem);
    return;
  }
  newLog_->hide();
  // After a problem the status line still names it: it is rewritten as for a change.
  const bool changed = unread_ || model_->rowCount() != rowsBefore ||
                       (model_->rowCount() > 0 && model_->record(0).id != newestBefore);
  unread_ = false;
  // A read that began before the current search, or for another serial, does not show find
  // results.
  const bool searchedNow = searched_ && view.serial == searched_;
  if (changed || (searchedNow && !findShown_)) {
    table_->resizeColumnsToContents();
  }
  // A job logged since may have engraved the searched serial too.
  if (searchedNow && view.holding && (changed || !findShown_)) {
    showJobsOf(*searched_, *view.holding, view.voided);
    return;
  }
  for (const std::int64_t id : selected) {
    if (const int row = model_->rowOfJob(id); row >= 0) {
      table_->selectionModel()->select(model_->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }
  // selectAfterRead_ acts once: the changed job is selected and scrolled to, and it is reset even
  // when the job is gone.
  if (selectAfterRead_) {
    if (const int row = model_->rowOfJob(*selectAfterRead_); row >= 0) {
      table_->selectionModel()->select(model_->index(row, 0), QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
      table_->scrollTo(model_->index(row, 0));
    }
    selectAfterRead_.reset();
  }
  // With a search on, or nothing changed, the status line keeps its find result or its message
  // about a change.
  if (!searched_ && changed) {
    const QString where = LogDisplayName(model_->path());
    status_->setText((joblog::IsServerAddress(model_->path().native()) ? tr("Jobs %1: %2")
                                                                       : tr("Jobs in %1: %2"))
                         .arg(where)
                         .arg(model_->rowCount()));
  }
}

// unread_ makes the next good read rewrite the status line, and findShown_ makes a search be shown
// again then.
void JobLogWindow::showProblem(const joblog::LogError& error) {
  unread_ = true;
  findShown_ = false;
  WarnLogDetail(error);
  status_->setText(LogProblemText(error, model_->path()));
  // A registry on a server is no file to rename aside.
  newLog_->setVisible(!joblog::IsServerAddress(model_->path().native()) &&
                      job::CanSetAside(error.problem));
}

void JobLogWindow::findSerial(const QString& serial) {
  table_->clearSelection();
  // As engraved: a serial is found by its whole text ("SN-000123", "000042"), in
  // the capitals every letter is engraved as.
  const std::string text = serial.trimmed().toUpper().toStdString();
  findShown_ = false;
  // An empty or overlong text ends the search, so later reads show the job count again.
  if (text.empty() || text.size() > static_cast<std::size_t>(kMaxSerialLength)) {
    searched_.reset();
    status_->setText(tr("Type a serial as it is engraved, at most %1 characters.")
                         .arg(kMaxSerialLength));
    return;
  }
  searched_ = text;
  // The table too, so that it holds every job the log names.
  reload();
}

// `found` holds the jobs that hold the serial, oldest first; on a problem the status line names it
// instead.
void JobLogWindow::showJobsOf(const std::string& serial,
                              const joblog::LogResult<std::vector<joblog::JobRecord>>& found,
                              const std::vector<joblog::PlateVoid>& voided) {
  table_->clearSelection();
  if (!found) {
    showProblem(found.error());
    return;
  }
  findShown_ = true;
  if (found.value().empty()) {
    status_->setText(tr("No logged job engraved %1.").arg(FromStd(serial)));
    return;
  }
  // Newest first, as the table lists them.
  std::vector<joblog::JobRecord> jobs = found.value();
  std::reverse(jobs.begin(), jobs.end());
  QStringList words;
  int firstRow = -1;
  // A fixture job names where the part sat: its load and slot.
  bool placed = false;
  for (const joblog::JobRecord& holder : jobs) {
    const int row = model_->rowOfJob(holder.id);
    // The table's record: a listed job's holds its texts as engraved.
    const joblog::JobRecord& job = row >= 0 ? model_->record(row) : holder;
    const auto plate = joblog::PlateOf(job, serial);
    // Only a fixture job, one with filled slots, has a load and slot for the plate.
    const auto place =
        plate && !job.filled_slots.empty() ? joblog::PlaceOfPlate(job, *plate) : std::nullopt;
    QString jobWords;
    if (place) {
      placed = true;
      jobWords = tr("job %1, load %2, slot %3").arg(job.id).arg(place->load).arg(place->slot);
    } else {
      jobWords = tr("job %1 (%2)").arg(job.id).arg(JobLine(job));
    }
    // A plate voided on its own is matched by both its job and its plate number.
    const auto scrapped = std::find_if(voided.begin(), voided.end(), [&](const auto& plateVoid) {
      return plate && plateVoid.job == job.id && plateVoid.plate == *plate;
    });
    if (scrapped != voided.end()) {
      jobWords = tr("%1, plate %2 made void: %3")
                     .arg(jobWords)
                     .arg(scrapped->plate)
                     .arg(FromStd(scrapped->reason));
    }
    words << jobWords;
    // A job missing from the table is named in the line but cannot be selected.
    if (row < 0) {
      continue;
    }
    table_->selectionModel()->select(model_->index(row, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (firstRow < 0) {
      firstRow = row;
    }
  }
  if (firstRow >= 0) {
    table_->scrollTo(model_->index(firstRow, 0));
  }
  const QString jobsWords = words.join(QStringLiteral("; "));
  // A single job with a place switches the whole line to the short form. Example: "SN-1: job 41,
  // load 2, slot 5; job 12 (…)".
  status_->setText(placed ? tr("%1: %2").arg(FromStd(serial), jobsWords)
                          : tr("%1 was engraved by %2.").arg(FromStd(serial), jobsWords));
}

void JobLogWindow::exportCsv(const QString& path) {
  // The newest state of the log, read and written as the command line's export.
  ask(Kind::Change, [this, path, log = model_->path()] {
    job::ExportOutcome outcome =
        job::ExportLog(log, job::Destination::File(QFile::encodeName(path).toStdString()));
    return Answer([this, path, outcome = std::move(outcome)] { showExported(path, outcome); });
  });
}

void JobLogWindow::showExported(const QString& path, const job::ExportOutcome& outcome) {
  // exported carries false when the log could not be read, and the failure's replaced flag when
  // the file could not be written.
  if (const auto* problem = std::get_if<joblog::LogError>(&outcome)) {
    WarnLogDetail(*problem);
    ShowProblem(this, windowTitle(),
                tr("Nothing was exported. %1").arg(LogProblemText(*problem, model_->path())));
    emit exported(false);
    return;
  }
  if (const auto* failure = std::get_if<WriteFailure>(&outcome)) {
    ShowProblem(this, windowTitle(),
                tr("Could not export the job log to \"%1\": %2.")
                    .arg(QDir::toNativeSeparators(path), WriteFailureReason(*failure)));
    emit exported(failure->replaced);
    return;
  }
  status_->setText(
      tr("Jobs exported to %1: %2").arg(path).arg(std::get<job::Exported>(outcome).jobs));
  // The reload that follows leaves the export line in place unless the log holds new jobs.
  unread_ = false;  // the line tells of the export, until the log changes
  reload();
  emit exported(true);
}

namespace {

// Why the selected job does not take the change, or nothing when it does.
QString RefusedChange(const joblog::JobRecord& job, job::StateChange change) {
  const bool release = change == job::StateChange::Release;
  // Asking for the state the job is in already is refused with the reason kept before.
  if (job.state == (release ? joblog::kReleased : joblog::kVoid)) {
    return release ? JobLogWindow::tr("Job %1 is released already: %2")
                         .arg(job.id)
                         .arg(FromStd(job.reason))
                   : JobLogWindow::tr("Job %1 is void already: %2")
                         .arg(job.id)
                         .arg(FromStd(job.reason));
  }
  // Release takes only a job that is neither written nor void. Example: a written job gets the
  // second message and is not released.
  if (release && (job.state == joblog::kWritten || job.state == joblog::kVoid)) {
    return JobLogWindow::tr("Job %1 is %2: its program may have been cut, so its numbers stay "
                            "taken. Only a reserved or failed job can be released.")
        .arg(job.id)
        .arg(FromStd(job.state));
  }
  // Void takes no job whose state holds no serials.
  if (!release && joblog::HoldsNoSerials(job.state)) {
    return JobLogWindow::tr("Job %1 is %2: its program was never written and its numbers are "
                            "free. Only a written or reserved job can be marked void.")
        .arg(job.id)
        .arg(FromStd(job.state));
  }
  return {};
}

}  // namespace

void JobLogWindow::askToChangeSelectedJob(job::StateChange change) {
  const bool release = change == job::StateChange::Release;
  const QModelIndexList rows = table_->selectionModel()->selectedRows();
  if (rows.isEmpty()) {
    status_->setText(release ? tr("Select the job to release in the table, then press "
                                  "Release... again.")
                             : tr("Select the job to mark void in the table, then press Void... "
                                  "again."));
    return;
  }
  // A copy, not a reference: a read that finishes while the dialogs are open resets the model's
  // records.
  const joblog::JobRecord job = model_->record(rows.first().row());
  if (const QString refused = RefusedChange(job, change); !refused.isEmpty()) {
    ShowProblem(this, windowTitle(), refused);
    return;
  }
  // A change without a reason tells nobody anything: the reason is required.
  QInputDialog* dialog = askText(
      release ? QStringLiteral("ReleaseReason") : QStringLiteral("VoidReason"),
      release ? tr("Release Job %1").arg(job.id) : tr("Void Job %1").arg(job.id),
      (release ? tr("Why was the program of job %1 (%2) never cut?\n"
                    "The reason is kept in the job log.")
               : tr("Why were the plates of job %1 (%2) scrapped?\n"
                    "The reason is kept in the job log."))
          .arg(job.id)
          .arg(JobLine(job)),
      [](const QString& reason) { return !reason.trimmed().isEmpty(); });
  connect(dialog, &QInputDialog::textValueSelected, this,
          [this, job, change, release](const QString& reason) {
            // The text is checked again where it is taken, and not only through the disabled Next
            // button.
            if (reason.trimmed().isEmpty()) {
              status_->setText((release ? tr("Job %1 was not released: a reason is needed.")
                                        : tr("Job %1 was not marked void: a reason is needed."))
                                   .arg(job.id));
              return;
            }
            confirmChange(job, reason.trimmed(), change);
          });
  // open() returns at once; the answer arrives through textValueSelected, and the dialog deletes
  // itself when closed.
  dialog->open();
}

// Builds a text dialog whose Next button starts disabled and follows `acceptable` on each edit.
QInputDialog* JobLogWindow::askText(const QString& name, const QString& title,
                                    const QString& label,
                                    std::function<bool(const QString&)> acceptable) {
  auto* dialog = new QInputDialog(this);
  dialog->setObjectName(name);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(title);
  dialog->setInputMode(QInputDialog::TextInput);
  dialog->setLabelText(label);
  dialog->setOkButtonText(tr("&Next..."));
  dialog->setCancelButtonText(tr("&Cancel"));
  // The button box is the input dialog's own child, found by its type.
  if (auto* buttons = dialog->findChild<QDialogButtonBox*>()) {
    QPushButton* next = buttons->button(QDialogButtonBox::Ok);
    next->setEnabled(false);
    connect(dialog, &QInputDialog::textValueChanged, next,
            [next, acceptable](const QString& text) { next->setEnabled(acceptable(text)); });
  }
  return dialog;
}

namespace {

// "3,7" or "3, 7": the plates named, each once, in rising order; nothing for a
// text that names none or is not a list of plate numbers.
std::optional<std::vector<std::int64_t>> PlateList(const QString& text) {
  // Example: "3, 7, 3" gives {3, 7}. "3,,7" and an empty text give nothing, because an empty item
  // is no number. An item longer than six characters is refused. Plates past the job's count are
  // left for VoidPlates, which answers PlateOutside.
  std::vector<std::int64_t> plates;
  for (const QString& item : text.split(QLatin1Char(','))) {
    bool number = false;
    const qlonglong plate = item.trimmed().toLongLong(&number);
    if (!number || item.trimmed().size() > 6) {
      return std::nullopt;
    }
    plates.push_back(plate);
  }
  std::sort(plates.begin(), plates.end());
  plates.erase(std::unique(plates.begin(), plates.end()), plates.end());
  return plates;
}

// Example: {3, 7} gives "3, 7".
QString PlateWords(const std::vector<std::int64_t>& plates) {
  QStringList words;
  for (const std::int64_t plate : plates) {
    words << QString::number(plate);
  }
  return words.join(QStringLiteral(", "));
}

}  // namespace

void JobLogWindow::askForPlatesToVoid() {
  const QModelIndexList rows = table_->selectionModel()->selectedRows();
  if (rows.isEmpty()) {
    status_->setText(tr("Select the job whose plates were scrapped in the table, then press "
                        "Void Plates... again."));
    return;
  }
  const joblog::JobRecord job = model_->record(rows.first().row());
  // Voiding some plates takes the same states as voiding the whole job.
  if (const QString refused = RefusedChange(job, job::StateChange::Void); !refused.isEmpty()) {
    ShowProblem(this, windowTitle(), refused);
    return;
  }
  QInputDialog* dialog = askText(
      QStringLiteral("VoidPlateList"), tr("Void Plates of Job %1").arg(job.id),
      tr("Which plates of job %1 (%2) were scrapped?\n"
         "Their numbers separated by commas, such as 3,7: plate 1 is the job's first, "
         "plate %3 its last.")
          .arg(job.id)
          .arg(JobLine(job))
          .arg(job.plate_count),
      [](const QString& text) { return PlateList(text).has_value(); });
  // Two dialogs in a row: the plate list, then the reason for those plates.
  connect(dialog, &QInputDialog::textValueSelected, this, [this, job](const QString& text) {
    // Parsed again, since the dialog hands back only its text.
    const auto plates = PlateList(text);
    if (!plates) {
      return;
    }
    QInputDialog* reason = askText(
        QStringLiteral("VoidPlatesReason"), tr("Void Plates of Job %1").arg(job.id),
        tr("Why were plates %1 of job %2 scrapped?\nThe reason is kept in the job log.")
            .arg(PlateWords(*plates))
            .arg(job.id),
        [](const QString& given) { return !given.trimmed().isEmpty(); });
    connect(reason, &QInputDialog::textValueSelected, this,
            [this, job, plates = *plates](const QString& given) {
              if (!given.trimmed().isEmpty()) {
                confirmPlatesVoid(job, plates, given.trimmed());
              }
            });
    reason->open();
  });
  dialog->open();
}

void JobLogWindow::confirmPlatesVoid(const joblog::JobRecord& job,
                                     const std::vector<std::int64_t>& plates,
                                     const QString& reason) {
  auto* box = new QMessageBox(
      QMessageBox::Question, windowTitle(),
      tr("Mark plates %1 of job %2 (%3) void?\n\nReason: %4\n\nTheir numbers stay taken; the "
         "rest of the job stays as it is. This cannot be undone.")
          .arg(PlateWords(plates))
          .arg(job.id)
          .arg(JobLine(job), reason),
      QMessageBox::NoButton, this);
  box->setObjectName(QStringLiteral("VoidPlatesQuestion"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  // The box is application-modal, with Cancel as its default and Escape button, so Enter does not
  // void. Only the confirm button leads anywhere.
  box->setWindowModality(Qt::ApplicationModal);
  QPushButton* confirm = box->addButton(tr("&Void Plates"), QMessageBox::AcceptRole);
  confirm->setObjectName(QStringLiteral("VoidPlatesConfirm"));
  QPushButton* cancel = box->addButton(QMessageBox::Cancel);
  cancel->setText(tr("&Cancel"));
  box->setDefaultButton(cancel);
  box->setEscapeButton(cancel);
  connect(confirm, &QPushButton::clicked, this,
          [this, id = job.id, plates, reason] { voidPlates(id, plates, reason); });
  box->show();
}

void JobLogWindow::voidPlates(std::int64_t job, const std::vector<std::int64_t>& plates,
                              const QString& reason) {
  // The reason becomes std::string only when the question runs beside the event loop.
  ask(Kind::Change, [this, job, plates, reason, log = model_->path()] {
    job::PlateVoidOutcome outcome = job::VoidPlates(log, job, plates, reason.toStdString());
    return Answer([this, job, plates, reason, outcome = std::move(outcome)] {
      showPlatesVoided(job, plates, reason, outcome);
    });
  });
}

// The log may have changed since the table was read; the refusal tells what it holds now.
void JobLogWindow::showPlatesVoided(std::int64_t job, const std::vector<std::int64_t>& plates,
                                    const QString& reason, const job::PlateVoidOutcome& outcome) {
  if (const auto* problem = std::get_if<joblog::LogError>(&outcome)) {
    WarnLogDetail(*problem);
    ShowProblem(this, windowTitle(),
                tr("No plate of job %1 was marked void. %2")
                    .arg(job)
                    .arg(LogProblemText(*problem, model_->path())));
    return;
  }
  const auto& answer = std::get<joblog::PlateVoidAnswer>(outcome);
  QString refused;
  switch (answer.refusal) {
    case joblog::PlateVoidRefusal::None:
      break;
    case joblog::PlateVoidRefusal::NoSuchJob:
      refused = tr("Job %1 is not in the log any more.").arg(job);
      break;
    case joblog::PlateVoidRefusal::JobNotWritten:
      refused = tr("Job %1 is %2 now (another program may have changed it meanwhile): only plates "
                   "of a written or reserved job can be marked void.")
                    .arg(job)
                    .arg(FromStd(answer.state));
      break;
    case joblog::PlateVoidRefusal::PlateOutside:
      refused = tr("Job %1 has no plate %2: its plates are 1 to %3.")
                    .arg(job)
                    .arg(answer.plate)
                    .arg(answer.plate_count);
      break;
    case joblog::PlateVoidRefusal::PlateVoidAlready:
      refused = tr("Plate %1 of job %2 is void already.").arg(answer.plate).arg(job);
      break;
  }
  if (!refused.isEmpty()) {
    // The table is read again so that it shows the job as it is now.
    reload();
    ShowProblem(this, windowTitle(), tr("%1 Nothing was changed.").arg(refused));
    return;
  }
  // A done change ends any search, so that the read selects the changed job and keeps this status
  // line.
  searched_.reset();
  findShown_ = false;
  selectAfterRead_ = job;
  status_->setText(
      tr("Plates %1 of job %2 are void: %3").arg(PlateWords(plates)).arg(job).arg(reason));
  unread_ = false;  // the line tells of the change, until the log changes
  reload();
}

void JobLogWindow::confirmChange(const joblog::JobRecord& job, const QString& reason,
                                 job::StateChange change) {
  const bool release = change == job::StateChange::Release;
  auto* box = new QMessageBox(
      QMessageBox::Question, windowTitle(),
      (release ? tr("Release job %1 (%2)?\n\nReason: %3\n\nDo this only when you are sure its "
                    "program was never cut: its numbers become free, and START engraves them "
                    "again without asking. This cannot be undone.")
               : tr("Mark job %1 (%2) void?\n\nReason: %3\n\nIts numbers stay taken: START asks "
                    "before engraving them again. This cannot be undone."))
          .arg(job.id)
          .arg(JobLine(job), reason),
      QMessageBox::NoButton, this);
  box->setObjectName(release ? QStringLiteral("ReleaseQuestion") : QStringLiteral("VoidQuestion"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  // As for the plates: Cancel is the default, and only the confirm button changes the job.
  box->setWindowModality(Qt::ApplicationModal);
  QPushButton* confirm =
      box->addButton(release ? tr("&Release Job") : tr("&Void Job"), QMessageBox::AcceptRole);
  confirm->setObjectName(release ? QStringLiteral("ReleaseConfirm")
                                 : QStringLiteral("VoidConfirm"));
  QPushButton* cancel = box->addButton(QMessageBox::Cancel);
  cancel->setText(tr("&Cancel"));
  box->setDefaultButton(cancel);
  box->setEscapeButton(cancel);
  connect(confirm, &QPushButton::clicked, this,
          [this, id = job.id, reason, change] { changeJob(id, reason, change); });
  box->show();
}

void JobLogWindow::changeJob(std::int64_t job, const QString& reason, job::StateChange change) {
  ask(Kind::Change, [this, job, reason, change, log = model_->path()] {
    // Queued as a change, so it runs after any read or change already waiting.
    job::StateChangeOutcome outcome = job::ChangeJobState(log, job, reason.toStdString(), change);
    return Answer([this, job, reason, change, outcome = std::move(outcome)] {
      showChanged(job, reason, change, outcome);
    });
  });
}

void JobLogWindow::showChanged(std::int64_t job, const QString& reason, job::StateChange change,
                               const job::StateChangeOutcome& outcome) {
  const bool release = change == job::StateChange::Release;
  const QString notDone = release ? tr("Job %1 was not released.").arg(job)
                                  : tr("Job %1 was not marked void.").arg(job);
  if (const auto* problem = std::get_if<joblog::LogError>(&outcome)) {
    WarnLogDetail(*problem);
    ShowProblem(this, windowTitle(),
                tr("%1 %2").arg(notDone, LogProblemText(*problem, model_->path())));
    return;
  }
  // NoSuchJob and WrongState read the table again, so that it shows the job's present state.
  if (std::holds_alternative<job::NoSuchJob>(outcome)) {
    reload();
    ShowProblem(this, windowTitle(),
                tr("Job %1 is not in the log any more. Nothing was changed.").arg(job));
    return;
  }
  if (const auto* wrong = std::get_if<job::WrongState>(&outcome)) {
    reload();
    ShowProblem(this, windowTitle(),
                tr("%1 It is %2 now (another program may have changed it meanwhile). Nothing was "
                   "changed.")
                    .arg(notDone, FromStd(wrong->state)));
    return;
  }
  // As for voided plates: the search ends, the changed job is selected after the read, and the
  // line is kept.
  searched_.reset();
  findShown_ = false;
  selectAfterRead_ = job;
  status_->setText(release ? tr("Job %1 is released, its numbers free again: %2").arg(job).arg(reason)
                           : tr("Job %1 is void: %2").arg(job).arg(reason));
  unread_ = false;  // the line tells of the change, until the log changes
  reload();
}

QString JobLogWindow::exportFolder() {
  const QString last = StoredSettings().value(QString::fromLatin1(kExportFolderKey)).toString();
  // Falls back to the home folder when no folder was kept or it is no longer there.
  return !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
}

void JobLogWindow::chooseExportFile() {
  const QString path = QFileDialog::getSaveFileName(
      this, tr("Export CSV"), QDir(exportFolder()).filePath(QStringLiteral("jobs.csv")),
      tr("CSV files (*.csv);;All files (*)"));
  // An empty path means the operator cancelled the dialog.
  if (path.isEmpty()) {
    return;
  }
  // The folder is kept before the export runs, so it is kept even when the export fails.
  StoredSettings().setValue(QString::fromLatin1(kExportFolderKey),
                            QFileInfo(path).absolutePath());
  exportCsv(path);
}

void JobLogWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Back in the window after logging a job elsewhere: the table shows it.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    // A read already waiting absorbs this one, as ask() drops a second table read.
    reload();
  }
}

void JobLogWindow::showEvent(QShowEvent* event) {
  // Fits the window before Qt shows it, so it appears already on screen.
  FitOnScreen(this);
  QWidget::showEvent(event);
}

}  // namespace serial_engraver
