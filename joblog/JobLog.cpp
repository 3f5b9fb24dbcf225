#include "joblog/JobLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>
#include <type_traits>
#include <variant>

#include "generator/SerialFormat.h"
#include "generator/SerialTexts.h"
#include "joblog/BusyWait.h"
#include "joblog/GuardAnswer.h"
#include "joblog/GuardQueries.h"
#include "joblog/JobChanges.h"
#include "joblog/JobColumns.h"
#include "joblog/LogChecks.h"
#include "joblog/LogFileLayer.h"
#include "joblog/Schema.h"
#include "joblog/SharedTexts.h"
#include "joblog/SqliteError.h"
#include "joblog/Statement.h"
#include "joblog/Workstation.h"

namespace serial_engraver::joblog {
namespace {

namespace fs = std::filesystem;

// The value a column added by the step to version 5 reads as in an older log:
// its jobs were in inches, without spindle words or load position.
std::string_view BeforeVersionFive(std::string_view sql_name) {
  return sql_name == "units" ? "'inch'" : "''";
}

bool AddedInVersionFive(std::string_view sql_name) {
  return sql_name == "units" || sql_name == "spindle_rpm" || sql_name == "dwell" ||
         sql_name == "park_x" || sql_name == "park_y" || sql_name == "park_z";
}

// "id, time, ...": every column of the table, in its order. A log of version 1,
// read as it is, has no state and reason yet: its jobs were all written. One
// before version 5 has no unit, spindle or load position (see BeforeVersionFive),
// one before version 6 no serial format: its serials were numbers.
std::string SelectedColumns(int version = kSchemaVersion) {
  std::string list;
  for (const JobColumn& column : JobColumns()) {
    list += list.empty() ? "" : ", ";
    if (version < 2 && column.sql_name == "state") {
      list += "'written' AS state";
    } else if (version < 2 && column.sql_name == "reason") {
      list += "'' AS reason";
    } else if (version < 5 && AddedInVersionFive(column.sql_name)) {
      list += std::string(BeforeVersionFive(column.sql_name)) + " AS " +
              std::string(column.sql_name);
    } else if (version < 6 && column.sql_name == "serial_format") {
      list += "'{N}' AS serial_format";
    } else if (version < 6 && column.sql_name == "digits") {
      // As the step to version 6 sets it: padded when the first serial has a leading zero.
      list += "CASE WHEN first_serial GLOB '0?*' THEN length(first_serial) ELSE 0 END AS digits";
    } else {
      list += column.sql_name;
    }
  }
  return list;
}

// The INSERT of one record: the columns the record gives, numbered ?1 onwards in
// the table's order, then the range as numbers (first_value, last_value).
std::string InsertStatement() {
  InsertColumns columns(kFileDialect);
  columns.Add("first_value");
  columns.Add("last_value");
  return "INSERT INTO jobs (" + columns.Names() + ") VALUES (" + columns.Values() + ")";
}

// Makes the missing folders of path, each readable by its owner only, as the
// XDG base directory rules ask for a data folder. Gives the system's reason on failure.
std::optional<std::string> MakeFolders(const fs::path& folder) {
  if (folder.empty()) {
    return std::nullopt;
  }
  std::error_code error;
  if (fs::is_directory(folder, error)) {
    return std::nullopt;
  }
  if (const auto parent = folder.parent_path(); parent != folder) {
    if (auto failed = MakeFolders(parent)) {
      return failed;
    }
  }
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return folder.string() + ": " + std::strerror(errno);
  }
  if (!fs::is_directory(folder, error)) {
    return folder.string() + ": " + std::strerror(ENOTDIR);
  }
  return std::nullopt;
}

LogResult<std::string> SingleText(sqlite3* db, const char* sql, const std::string& path) {
  auto query = Statement::Prepare(db, sql, path);
  if (!query) {
    return query.error();
  }
  if (auto failed = query->ReadRow()) {
    return *failed;
  }
  return query->Text(0);
}

// The record in the current row of a query for SelectedColumns().
JobRecord RecordAt(const Statement& row) {
  return RecordFromRow([&row](int i) { return row.Text(i); },
                       [&row](int i) { return row.Int(i); });
}

// The problem a failed system call on the log's files is.
LogError SystemError(int error, const std::string& what) {
  const LogProblem problem = error == ENOSPC                      ? LogProblem::DiskFull
                             : error == EACCES || error == EROFS ? LogProblem::ReadOnly
                                                                 : LogProblem::CannotOpen;
  return LogError{problem, what + ": " + std::strerror(error)};
}

// Makes a new log at path, whole: its tables are made in a hidden file beside
// it, which is then linked to path, so that no process ever sees a log without
// its tables. True when this call made it, false when another process did first.
LogResult<bool> MakeNewLog(const fs::path& path) {
  const std::string name = path.string();
  std::string temporary =
      (path.parent_path() / ("." + path.filename().string() + ".new-XXXXXX")).string();
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    return SystemError(errno, name);
  }
  (void)::fchmod(fd, 0644);
  ::close(fd);
  const auto remove = [&temporary] { (void)::unlink(temporary.c_str()); };
  {
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(temporary.c_str(), &raw, SQLITE_OPEN_READWRITE, LogFileLayerName());
    Connection db(raw);
    if (opened != SQLITE_OK) {
      auto failed = ErrorOf(db.get(), opened, name);
      remove();
      return failed;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    if (auto failed = Migrate(db.get(), name)) {
      remove();
      return *failed;
    }
  }
  // Put in place under its one name, never over a log another process made first.
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) {
    const int rename_error = errno;
    remove();
    return rename_error == EEXIST ? LogResult<bool>(false) : SystemError(rename_error, name);
  }
  // A file system without that rename: a second name, then the first taken away.
  // An opener that sees both names in between waits for the second to go (OneName).
  const bool made = ::link(temporary.c_str(), path.c_str()) == 0;
  const int link_error = errno;
  remove();
  if (!made && link_error != EEXIST) {
    return SystemError(link_error, name);
  }
  return made;
}

// A log file with more than one name (a hard link) is refused: SQLite names its
// write-ahead file after the name it opens, so each name would keep its newest
// jobs apart from the others and hand their serials out again. A log being put in
// place by link and unlink has two names for a moment: that is waited out.
std::optional<LogError> OneName(const fs::path& path) {
  const auto began = std::chrono::steady_clock::now();
  while (true) {
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0 || file.st_nlink <= 1) {
      return std::nullopt;
    }
    if (std::chrono::steady_clock::now() - began > std::chrono::milliseconds(200)) {
      return LogError{LogProblem::HardLinked,
                      path.string() + ": one file with " + std::to_string(file.st_nlink) +
                          " names (hard links)"};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// A row whose range as numbers disagrees with its texts or its count is damaged:
// the guard would answer for other serials than the job names.
std::optional<LogError> CheckRange(const JobRecord& record, Serial first, Serial last) {
  if (record.FirstValue() == first && record.LastValue() == last &&
      record.plate_count == last - first + 1) {
    return std::nullopt;
  }
  return LogError{LogProblem::Corrupt,
                  "job " + std::to_string(record.id) + " names " + record.first_serial + " to " +
                      record.last_serial + " (" + std::to_string(record.plate_count) +
                      " plates) but holds " + std::to_string(first) + " to " +
                      std::to_string(last)};
}

// Switching a new log to write-ahead logging needs the file to itself, and SQLite
// reports a busy file at once instead of waiting: while other processes are
// opening the same new log, try again until the busy timeout has passed.
std::optional<LogError> SwitchToWriteAheadLog(sqlite3* db, const std::string& name,
                                              const BusyWait& wait) {
  const auto began = std::chrono::steady_clock::now();
  while (true) {
    auto mode = SingleText(db, "PRAGMA journal_mode = WAL", name);
    if (mode) {
      return std::nullopt;
    }
    if (mode.error().problem != LogProblem::Busy || !wait.MayWait(began)) {
      return mode.error();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// One durable commit per record, and nothing more to sync. The write-ahead file
// stays between runs: closing neither copies it into the database (a checkpoint
// syncs both files) nor deletes it, so the next run does not make it again (a
// new file syncs its folder). SQLite still copies it back once it has grown past
// its automatic checkpoint size, and a record in it is as safe as one in the
// database: the next connection reads it from there.
void KeepWriteAheadLog(sqlite3* db) {
  int keep = 1;
  (void)sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
  (void)sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
}

// Makes the log ready to be written to: write-ahead logging (readers are not held
// up by a writer), every commit synced, and the tables of this version.
std::optional<LogError> PrepareForWriting(sqlite3* db, int version, const std::string& name,
                                          const BusyWait& wait) {
  if (auto failed = SwitchToWriteAheadLog(db, name, wait)) {
    return failed;
  }
  // Each record reaches the disk before the write is reported done: in WAL mode
  // that is one sync of the write-ahead file per commit.
  if (auto failed = Execute(db, "PRAGMA synchronous = FULL", name)) {
    return failed;
  }
  if (version < kSchemaVersion) {
    return Migrate(db, name);
  }
  return std::nullopt;
}

// Keeps a full check that found the log sound, with the changes `seen` before it
// as agreed, in a transaction of its own. Not kept when the log is busy: the
// next opener checks again.
void RecordFullCheck(sqlite3* db, const JobChanges& seen, const std::string& name) {
  if (Execute(db, "BEGIN IMMEDIATE", name)) {
    return;
  }
  if (KeepFullCheck(db, seen, name) || Execute(db, "COMMIT", name)) {
    (void)Execute(db, "ROLLBACK", name);
  }
}

// Every job's runs of texts, as the log keeps them, are the runs of its texts:
// a run deleted, added or changed by another program is damage, found here
// before the guard answers without it. Logs before version 7 kept runs with
// their spaces, and are read without them (CandidatesNow).
std::optional<LogError> CheckEveryJobsRuns(sqlite3* db, int version, const std::string& name) {
  if (version < 7) {
    return std::nullopt;
  }
  auto query = Statement::Prepare(db, JobsWithRunsSql(kFileDialect, SelectedColumns(version)), name);
  if (!query) {
    return query.error();
  }
  const int kept = static_cast<int>(JobColumns().size());
  std::optional<JobRecord> job;
  std::vector<KeptRun> runs;
  std::optional<LogError> damaged;
  const auto check = [&] {
    if (job && !damaged) {
      damaged = CheckJobRuns(*job, runs, name);
    }
    runs.clear();
  };
  if (auto failed = query->ForEachRow([&](const Statement& row) {
        JobRecord record = RecordAt(row);
        if (!job || job->id != record.id) {
          check();
          job = std::move(record);
        }
        if (!row.IsNull(kept)) {
          runs.push_back({row.Int(kept), row.Text(kept + 1), row.Text(kept + 2)});
        }
      })) {
    return failed;
  }
  check();
  return damaged;
}

// The full check: every page and index entry (PRAGMA integrity_check), then
// every job's runs.
std::optional<LogError> CheckWholeLog(sqlite3* db, int version, const std::string& name) {
  auto check = SingleText(db, "PRAGMA integrity_check(1)", name);
  if (!check) {
    return check.error();
  }
  if (check.value() != "ok") {
    return LogError{LogProblem::Corrupt, name + ": " + check.value()};
  }
  return CheckEveryJobsRuns(db, version, name);
}

// True when the guard's data may have been changed other than by this program:
// its rows by another program, or the database file outside SQLite.
bool ChangedByAnother(sqlite3* db, int version, const JobChanges& changes,
                      const std::string& name) {
  return changes.ByAnotherProgram() || FileWrittenByAnother(db, version, name);
}

struct Readable {
  int version = 0;
  bool fully_checked = false;  // the whole log was checked now
  JobChanges changes;          // as read with the version (none counted in older logs)
};

// The schema version of a database this program can use, or why it cannot. The
// whole log is checked when its last full check is a day old, or when another
// program may have changed it since (ChangedByAnother).
LogResult<Readable> CheckReadable(sqlite3* db, const std::string& name) {
  auto version = SchemaVersionOf(db, name);
  if (!version) {
    return version.error();
  }
  if (version.value() > kSchemaVersion) {
    return LogError{LogProblem::NewerVersion,
                    name + ": log version " + std::to_string(version.value()) +
                        ", this program knows up to " + std::to_string(kSchemaVersion)};
  }
  if (auto foreign = CheckNotForeign(db, version.value(), name)) {
    return *foreign;
  }
  Readable readable{version.value(), false, {}};
  if (version.value() == 0) {
    return readable;
  }
  if (version.value() >= kChangesCountedVersion) {
    readable.changes = ReadJobChanges(db, version.value(), name);
  }
  if (!ChangedByAnother(db, version.value(), readable.changes, name) &&
      !FullCheckDayOld(db, version.value(), name)) {
    return readable;
  }
  if (auto damaged = CheckWholeLog(db, version.value(), name)) {
    return *damaged;
  }
  readable.fully_checked = true;
  return readable;
}

// The runs of other jobs that may share a text with the run ?1 (length), ?2..?3
// (first and last text), through the text index: from ?2 up, of that length.
const std::string& RunsSql() {
  static const std::string sql = CandidateRunsSql(kFileDialect);
  return sql;
}

// The write-ahead file's size in pages after each commit, kept where `pages`
// points: SQLite's own checkpoint after a commit is replaced by CheckpointWhenDue.
int CountWalPages(void* pages, sqlite3* /*db*/, const char* /*name*/, int count) {
  *static_cast<int*>(pages) = count;
  return SQLITE_OK;
}

// As SQLite's automatic checkpoint: the write-ahead file is copied into the
// database file once it has grown past this many pages.
constexpr int kCheckpointPages = 1000;

}  // namespace

std::string OverlappingSql() { return RunsSql(); }

void JobLog::CheckpointWhenDue() {
  if (!wal_pages_ || *wal_pages_ < kCheckpointPages) {
    return;
  }
  *wal_pages_ = 0;
  // Passive: readers and writers are not held up; what it cannot copy now, a
  // later one does.
  if (sqlite3_wal_checkpoint_v2(db_.get(), "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) ==
      SQLITE_OK) {
    KeepFileStamp(db_.get(), path_.string());
  }
}


LogResult<JobLog> JobLog::Open(const fs::path& path, Creation creation, std::stop_token stop,
                               std::function<void()> waiting,
                               std::chrono::milliseconds wait_limit) {
  auto wait = std::make_shared<BusyWait>(std::move(stop), wait_limit);
  wait->NoticeLongWaits(std::move(waiting));
  auto opened = OpenWaiting(path, creation, wait);
  if (!opened) {
    return wait->Explain(opened.error());
  }
  return opened;
}

LogResult<JobLog> JobLog::OpenWaiting(const fs::path& path, Creation creation,
                                      const std::shared_ptr<BusyWait>& wait) {
  const std::string name = path.string();
  std::error_code error;
  fs::file_status status = fs::status(path, error);
  bool created = false;
  if (!fs::exists(status)) {
    if (creation == Creation::Never) {
      return JobLog(path, nullptr, false, wait);
    }
    if (creation == Creation::Existing) {
      return LogError{LogProblem::Missing, name + ": no such file"};
    }
    if (auto failed = MakeFolders(path.parent_path())) {
      return LogError{LogProblem::FolderNotMade, *failed};
    }
    auto made = MakeNewLog(path);
    if (!made) {
      return made.error();
    }
    created = made.value();
    status = fs::status(path, error);
  }
  if (!fs::is_regular_file(status)) {
    return LogError{LogProblem::CannotOpen, name + ": not a regular file"};
  }
  if (auto linked = OneName(path)) {
    return *linked;
  }
  // A log is made whole under another name and then put in place, so an empty
  // file is never a log being made: it is left alone, not made into one.
  if (fs::file_size(path, error) == 0 && !error) {
    return LogError{LogProblem::NotAJobLog, name + ": an empty file"};
  }
  // A reader opens the file read-only: reading a log never changes it.
  const bool reads_only = creation == Creation::Never;
  const int flags = reads_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;

  // A write-ahead file already beside the log may hold the only copy of its newest
  // jobs. It is kept from the start, before anything is read: closing the
  // connection of a log refused below would otherwise copy it into a database
  // file that may be damaged, and delete it.
  const bool had_write_ahead_file = fs::is_regular_file(fs::path(name + "-wal"), error);

  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(name.c_str(), &raw, flags, LogFileLayerName());
  Connection db(raw);
  if (opened != SQLITE_OK) {
    return ErrorOf(db.get(), opened, name);
  }
  sqlite3_extended_result_codes(db.get(), 1);
  wait->Attach(db.get());
  // This program's writers copy the write-ahead file into the database file
  // themselves, and keep the file's stamp after (joblog/LogChecks.h).
  auto wal_pages = std::make_shared<int>(0);
  if (!reads_only) {
    sqlite3_wal_hook(db.get(), CountWalPages, wal_pages.get());
  }
  if (had_write_ahead_file) {
    KeepWriteAheadLog(db.get());
  }

  // Read first, write later: reading the version reads the header, which tells a
  // file that is no database; the quick check then finds damaged pages. Both come
  // before the first write (switching to write-ahead logging writes the header).
  // One read transaction, so that the version and the tables are seen as of one
  // moment while another process may be making a new log's tables.
  if (auto failed = Execute(db.get(), "BEGIN", name)) {
    return *failed;
  }
  auto checked = CheckReadable(db.get(), name);
  (void)Execute(db.get(), "COMMIT", name);
  if (!checked) {
    return checked.error();
  }
  const int version = checked.value().version;
  // A log that is used keeps its write-ahead file. A refused one without one
  // before is closed as SQLite closes it, which removes the files that reading it
  // has made.
  KeepWriteAheadLog(db.get());

  // Every log this program makes has its tables: a database without them is not
  // made into a log. A reader changes nothing (it reads an older version's
  // tables as they are); a writer brings them up to date.
  if (version == 0) {
    return LogError{LogProblem::NotAJobLog, name + ": an SQLite database without a job table"};
  }
  if (!reads_only) {
    if (auto failed = PrepareForWriting(db.get(), version, name, *wait)) {
      return *failed;
    }
    if (checked.value().fully_checked) {
      RecordFullCheck(db.get(), checked.value().changes, name);
    }
  }
  JobLog log(path, std::move(db), !reads_only, wait);
  log.wal_pages_ = std::move(wal_pages);
  log.created_ = created;
  log.version_ = reads_only ? version : kSchemaVersion;
  return log;
}

template <typename T>
LogResult<T> JobLog::Write(const std::function<LogResult<T>()>& body) {
  if (!writable_) {
    return LogError{LogProblem::Failed, path_.string() + ": the log was opened for reading only"};
  }
  sqlite3* db = db_.get();
  const std::string name = path_.string();
  // The write lock from the start: a busy log is waited for here, and no other
  // run writes between what body reads and what it writes.
  if (auto failed = Execute(db, "BEGIN IMMEDIATE", name)) {
    return wait_->Explain(*failed);
  }
  auto done = body();
  std::optional<LogError> failed = done ? Execute(db, "COMMIT", name) : done.error();
  if (!failed) {
    CheckpointWhenDue();
    return done;
  }
  (void)Execute(db, "ROLLBACK", name);
  return wait_->Explain(*failed);
}

LogResult<std::int64_t> JobLog::Add(const JobRecord& record) {
  return Write<std::int64_t>([&] { return Insert(record); });
}

LogResult<JobLog::Reservation> JobLog::Reserve(const JobRecord& record,
                                               const std::vector<std::int64_t>& accepted,
                                               bool accept_all) {
  return Write<Reservation>([&]() -> LogResult<Reservation> {
    if (auto damaged = CheckBeforeTaking()) {
      return *damaged;
    }
    Reservation reservation;
    if (!accept_all && record.plate_count > 0) {
      auto overlapping = SharingNow(record);
      if (!overlapping) {
        return overlapping.error();
      }
      for (JobRecord& holder : overlapping.value()) {
        if (std::find(accepted.begin(), accepted.end(), holder.id) == accepted.end()) {
          reservation.holders.push_back(std::move(holder));
        }
      }
      if (!reservation.holders.empty()) {
        return reservation;  // nothing added
      }
    }
    JobRecord reserved = record;
    reserved.state = std::string(kReserved);
    auto id = Insert(reserved);
    if (!id) {
      return id.error();
    }
    reservation.id = id.value();
    return reservation;
  });
}

std::optional<LogError> JobLog::CheckBeforeTaking() {
  sqlite3* db = db_.get();
  const std::string name = path_.string();
  const JobChanges changes = ReadJobChanges(db, kSchemaVersion, name);
  if (!ChangedByAnother(db, kSchemaVersion, changes, name)) {
    return std::nullopt;
  }
  if (auto damaged = CheckWholeLog(db, kSchemaVersion, name)) {
    return damaged;
  }
  return KeepFullCheck(db, changes, name);
}

std::optional<LogError> JobLog::UpdateRow(std::int64_t id, const char* sql,
                                          const std::function<void(Statement&)>& bind) {
  auto updated = Write<std::int64_t>([&]() -> LogResult<std::int64_t> {
    const std::string name = path_.string();
    auto update = Statement::Prepare(db_.get(), sql, name);
    if (!update) {
      return update.error();
    }
    update->Bind(1, id);
    bind(update.value());
    if (auto failed = update->Run()) {
      return *failed;
    }
    if (sqlite3_changes(db_.get()) != 1) {
      return LogError{LogProblem::NoSuchJob, name + ": job " + std::to_string(id) +
                                                 " is not a job of this log in that state"};
    }
    if (auto failed = CountOwnChanges(db_.get(), 1, name)) {
      return *failed;
    }
    return id;
  });
  return updated ? std::nullopt : std::optional<LogError>(updated.error());
}

std::optional<LogError> JobLog::Confirm(std::int64_t id, const JobRecord& written) {
  static const std::string kConfirm = ConfirmSql(kFileDialect);
  return UpdateRow(id, kConfirm.c_str(),
                   [&written](Statement& update) {
                     update.Bind(2, std::string_view(written.time));
                     update.Bind(3, std::string_view(written.output_path));
                     update.Bind(4, written.file_size);
                     update.Bind(5, std::string_view(written.sha256));
                   });
}

std::optional<LogError> JobLog::MarkFailed(std::int64_t id, const std::string& reason,
                                           std::string_view state) {
  static const std::string kMarkFailed = MarkFailedSql(kFileDialect);
  return UpdateRow(id, kMarkFailed.c_str(),
                   [&reason, state](Statement& update) {
                     update.Bind(2, std::string_view(reason));
                     update.Bind(3, state);
                   });
}

LogResult<std::int64_t> JobLog::Insert(const JobRecord& record) {
  // A job whose texts its format does not give would be logged without runs: it
  // would guard none of the texts it engraves.
  if (record.plate_count > 0 && !(record.FirstValue() && record.LastValue())) {
    return LogError{LogProblem::Failed, path_.string() + ": the serials " + record.first_serial +
                                            " to " + record.last_serial +
                                            " are not texts of the format " +
                                            record.serial_format};
  }
  static const std::string kInsert = InsertStatement();
  auto insert = Statement::Prepare(db_.get(), kInsert, path_.string());
  if (!insert) {
    return insert.error();
  }
  int index = 0;
  ForEachInsertedValue(record, [&](const auto& value) {
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
      insert->Bind(++index, std::string_view(value));
    } else {
      insert->Bind(++index, value);
    }
  });
  const bool has_range = record.plate_count > 0 && record.FirstValue() && record.LastValue();
  insert->Bind(index + 1, has_range ? record.FirstValue() : std::nullopt);
  insert->Bind(index + 2, has_range ? record.LastValue() : std::nullopt);
  if (auto failed = insert->Run()) {
    return *failed;
  }
  const std::int64_t id = sqlite3_last_insert_rowid(db_.get());
  const std::vector<TextRun> runs = has_range ? RunsOf(record) : std::vector<TextRun>{};
  // The job and each of its runs, counted as this program's changes.
  if (auto failed =
          CountOwnChanges(db_.get(), 1 + static_cast<std::int64_t>(runs.size()), path_.string())) {
    return *failed;
  }
  if (!has_range) {
    return id;
  }
  if (auto failed = InsertRuns(id, runs)) {
    return *failed;
  }
  return id;
}

std::optional<LogError> JobLog::InsertRuns(std::int64_t id, const std::vector<TextRun>& runs) {
  auto run_insert = Statement::Prepare(
      db_.get(),
      "INSERT INTO serial_runs (job_id, length, first_text, last_text) VALUES (?1, ?2, ?3, ?4)",
      path_.string());
  if (!run_insert) {
    return run_insert.error();
  }
  for (const TextRun& run : runs) {
    run_insert->Bind(1, id);
    run_insert->Bind(2, static_cast<std::int64_t>(run.first_text.size()));
    run_insert->Bind(3, std::string_view(run.first_text));
    run_insert->Bind(4, std::string_view(run.last_text));
    if (auto failed = run_insert->Run()) {
      return failed;
    }
    run_insert->Reset();
  }
  return std::nullopt;
}

LogResult<std::vector<JobRecord>> JobLog::Select(const char* condition, std::optional<Serial> first,
                                                 std::optional<Serial> last, bool in_order) const {
  std::vector<JobRecord> records;
  if (!db_) {
    return records;
  }
  // The guard's answer comes from the range as numbers: each row's numbers are
  // read too, and must agree with its texts and its count.
  const bool guard = first && last;
  auto query = Statement::Prepare(
      db_.get(),
      "SELECT " + SelectedColumns(version_) + (guard ? ", first_value, last_value" : "") +
          " FROM jobs " + condition + (in_order ? " ORDER BY id" : ""),
      path_.string());
  if (!query) {
    return query.error();
  }
  if (guard) {
    query->Bind(1, *first);
    query->Bind(2, *last);
  }
  std::optional<LogError> mismatch;
  const int numbers = static_cast<int>(JobColumns().size());
  if (auto failed = query->ForEachRow([&](const Statement& row) {
        records.push_back(RecordAt(row));
        if (guard && !mismatch) {
          mismatch = CheckRange(records.back(), row.Int(numbers), row.Int(numbers + 1));
        }
      })) {
    return *failed;
  }
  if (mismatch) {
    mismatch->detail = path_.string() + ": " + mismatch->detail;
    return *mismatch;
  }
  return records;
}

LogResult<bool> JobLog::Void(std::int64_t id, const std::string& reason) {
  static const std::string kVoidSql = VoidSql(kFileDialect);
  auto failed = UpdateRow(id, kVoidSql.c_str(),
                          [&reason](Statement& update) { update.Bind(2, std::string_view(reason)); });
  if (failed && failed->problem == LogProblem::NoSuchJob) {
    return false;
  }
  if (failed) {
    return *failed;
  }
  return true;
}

LogResult<bool> JobLog::Release(std::int64_t id, const std::string& reason) {
  static const std::string kRelease = ReleaseSql(kFileDialect);
  auto failed = UpdateRow(id, kRelease.c_str(),
                          [&reason](Statement& update) { update.Bind(2, std::string_view(reason)); });
  if (failed && failed->problem == LogProblem::NoSuchJob) {
    return false;
  }
  if (failed) {
    return *failed;
  }
  return true;
}

LogResult<std::optional<std::string>> JobLog::StateOf(std::int64_t id) const {
  std::optional<std::string> state;
  if (!db_) {
    return state;
  }
  auto query = Statement::Prepare(
      db_.get(),
      version_ < 2 ? "SELECT 'written' FROM jobs WHERE id = ?1" : "SELECT state FROM jobs WHERE id = ?1",
      path_.string());
  if (!query) {
    return wait_->Explain(query.error());
  }
  query->Bind(1, id);
  if (auto failed = query->ForEachRow([&state](const Statement& row) { state = row.Text(0); })) {
    return wait_->Explain(*failed);
  }
  return state;
}

std::optional<LogError> JobLog::ForEachRecord(
    const std::function<void(const JobRecord&)>& each) const {
  if (!db_) {
    return std::nullopt;
  }
  auto query = Statement::Prepare(
      db_.get(), "SELECT " + SelectedColumns(version_) + " FROM jobs ORDER BY id", path_.string());
  if (!query) {
    return wait_->Explain(query.error());
  }
  if (auto failed = query->ForEachRow([&each](const Statement& row) { each(RecordAt(row)); })) {
    return wait_->Explain(*failed);
  }
  return std::nullopt;
}

LogResult<std::vector<JobRecord>> JobLog::All() const {
  auto all = Select("", std::nullopt, std::nullopt, true);
  return all ? all : LogResult<std::vector<JobRecord>>(wait_->Explain(all.error()));
}

LogResult<std::vector<JobRecord>> JobLog::Overlapping(Serial first, Serial last) const {
  JobRecord numbers;
  numbers.plate_count = last - first + 1;
  numbers.first_serial = std::to_string(first);
  numbers.last_serial = std::to_string(last);
  return Sharing(numbers);
}

LogResult<std::vector<JobRecord>> JobLog::Sharing(const JobRecord& record) const {
  auto sharing = SharingNow(record);
  return sharing ? sharing : LogResult<std::vector<JobRecord>>(wait_->Explain(sharing.error()));
}

LogResult<std::vector<JobRecord>> JobLog::Holding(std::string_view text) const {
  std::vector<JobRecord> holders;
  if (!db_) {
    return holders;
  }
  // A text this program engraves read back by any logged job's format: every job
  // whose runs of that length reach over it, then each read exactly.
  auto candidates = CandidatesNow({{0, 0, ComparedText(text), ComparedText(text)}});
  if (!candidates) {
    return wait_->Explain(candidates.error());
  }
  return HoldingAmong(text, std::move(candidates.value()));
}

LogResult<std::vector<JobRecord>> JobLog::SharingNow(const JobRecord& record) const {
  std::vector<JobRecord> sharing;
  const std::vector<TextRun> runs = RunsOf(record);
  const std::optional<SerialTexts> texts = record.Texts();
  if (runs.empty() || !texts || !db_) {
    return sharing;
  }
  auto candidates = CandidatesNow(runs);
  if (!candidates) {
    return candidates.error();
  }
  return SharingAmong(record, std::move(candidates.value()));
}

LogResult<std::vector<JobRecord>> JobLog::CandidatesNow(const std::vector<TextRun>& runs) const {
  const std::string name = path_.string();
  std::vector<std::int64_t> ids;
  // Each candidate's runs as the log holds them: they must be the runs of its texts.
  std::vector<std::pair<std::int64_t, TextRun>> held;
  if (version_ < 7) {
    // A log read as an older version has no runs, or runs of texts with their
    // spaces: every job is a candidate.
    auto all = Select("WHERE first_value IS NOT NULL AND ?1 <= ?2", Serial{0}, Serial{0}, true);
    if (!all) {
      return all.error();
    }
    std::vector<JobRecord> candidates;
    for (JobRecord& record : all.value()) {
      if (!HoldsNoSerials(record.state)) {
        candidates.push_back(std::move(record));
      }
    }
    return candidates;
  }
  auto query = Statement::Prepare(db_.get(), RunsSql(), name);
  if (!query) {
    return query.error();
  }
  for (const TextRun& run : runs) {
    query->Bind(1, static_cast<std::int64_t>(run.first_text.size()));
    query->Bind(2, std::string_view(run.first_text));
    query->Bind(3, std::string_view(run.last_text));
    if (auto failed = query->ForEachRow([&](const Statement& row) {
          TextRun their_run;
          their_run.first_text = row.Text(1);
          their_run.last_text = row.Text(2);
          held.emplace_back(row.Int(0), std::move(their_run));
          ids.push_back(row.Int(0));
        })) {
      return *failed;
    }
    query->Reset();
  }
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  std::vector<JobRecord> candidates;
  for (const std::int64_t id : ids) {
    auto rows = Select("WHERE id BETWEEN ?1 AND ?2", id, id, false);
    if (!rows) {
      return rows.error();
    }
    for (JobRecord& record : rows.value()) {
      candidates.push_back(std::move(record));
    }
  }
  if (auto damaged = CheckHeldRuns(candidates, held, name)) {
    return *damaged;
  }
  return candidates;
}

LogResult<std::optional<Serial>> JobLog::NextSerial(const SerialTexts& texts) const {
  auto next = NextSerialNow(texts);
  return next ? next : LogResult<std::optional<Serial>>(wait_->Explain(next.error()));
}

LogResult<std::optional<Serial>> JobLog::NextSerialNow(const SerialTexts& texts) const {
  if (!db_) {
    return std::optional<Serial>();
  }
  const std::string name = path_.string();
  // Logs read as an older version kept numbers only: "{N}", padded when the first
  // serial has a leading zero, as SelectedColumns has them.
  const std::string format_column = version_ < 6 ? "'{N}'" : "serial_format";
  const std::string digits_column =
      version_ < 6 ? "CASE WHEN first_serial GLOB '0?*' THEN length(first_serial) ELSE 0 END"
                   : "digits";
  // From the newest job backwards: the newest of the format is found at once when
  // the log goes on with it, as it does.
  auto newest = Statement::Prepare(
      db_.get(), NewestOfFormatSql(kFileDialect, format_column, digits_column, version_ >= 2),
      name);
  if (!newest) {
    return newest.error();
  }
  const std::string format = texts.Format().Template();
  newest->Bind(1, std::string_view(format));
  newest->Bind(2, static_cast<std::int64_t>(texts.Width()));
  std::optional<Serial> newest_last;
  if (auto failed =
          newest->ForEachRow([&newest_last](const Statement& row) { newest_last = row.Int(0); })) {
    return *failed;
  }
  if (!newest_last) {
    return std::optional<Serial>();
  }
  return NextFreeSerial(texts, *newest_last,
                        [this](const TextRun& run) { return CandidatesNow({run}); });
}

}  // namespace serial_engraver::joblog
