#include "joblog/JobLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>

#include "joblog/BusyWait.h"
#include "joblog/GuardQueries.h"
#include "joblog/JobChanges.h"
#include "joblog/JobColumns.h"
#include "joblog/LogChecks.h"
#include "joblog/LogFileLayer.h"
#include "joblog/RegistryCore.h"
#include "joblog/Schema.h"
#include "joblog/SqliteLibrary.h"
#include "joblog/SqliteError.h"
#include "joblog/SqliteLink.h"
#include "joblog/Statement.h"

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
// one before version 6 no serial format: its serials were numbers; one before
// kSetupRecordedVersion no fixture, date, code or rules: they read as empty.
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
    } else if (version < kSetupRecordedVersion && RecordsTheSetup(column)) {
      list += "'' AS " + std::string(column.sql_name);
    } else {
      list += column.sql_name;
    }
  }
  return list;
}

// The INSERT of one record: the columns the record gives, numbered ?1 onwards in
// the table's order, then the range as numbers (first_value, last_value).
std::string InsertStatement() {
  const InsertColumns columns = JobInsertColumns(kFileDialect);
  return "INSERT INTO jobs (" + columns.Names() + ") VALUES (" + columns.Values() +
         ") RETURNING id";
}

// How the guard reads the tables of a log of `version`, as SelectedColumns has them.
GuardLayout LayoutOf(int version) {
  GuardLayout layout;
  layout.columns = SelectedColumns(version);
  if (version < 6) {
    // Logs before version 6 kept numbers only: "{N}", padded when the first
    // serial has a leading zero.
    layout.format_column = "'{N}'";
    layout.digits_column = "CASE WHEN first_serial GLOB '0?*' THEN length(first_serial) ELSE 0 END";
  }
  layout.has_states = version >= 2;
  // Runs kept with their texts' spaces, or none: every job is a candidate.
  layout.compared_runs = version >= 7;
  layout.has_plate_voids = version >= kSetupRecordedVersion;
  layout.has_listed_texts = version >= kListedTextsVersion;
  return layout;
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
// their spaces, and are read without them (GuardLayout::compared_runs).
std::optional<LogError> CheckRunsOfEveryJob(sqlite3* db, int version, const std::string& name) {
  if (version < 7) {
    return std::nullopt;
  }
  SqliteLink link(db, name);
  return CheckEveryJobsRuns(link, SelectedColumns(version));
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
  return CheckRunsOfEveryJob(db, version, name);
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

// The write-ahead file's size in pages after each commit, kept where `pages`
// points: SQLite's own checkpoint after a commit is replaced by CheckpointWhenDue.
int CountWalPages(void* pages, sqlite3* /*db*/, const char* /*name*/, int count) {
  *static_cast<int*>(pages) = count;
  return SQLITE_OK;
}

// The write-ahead file is copied into the database file once it has grown past
// this many pages. Each run is the only connection when it opens the log, so
// SQLite reads the whole write-ahead file again to rebuild its index: a short
// file (a job adds about eight pages) costs each run little, a checkpoint every
// few dozen jobs costs one sync of the database file.
constexpr int kCheckpointPages = 128;

// What is at the log's path once a missing log is made where that is asked for.
struct LogFile {
  bool exists = false;   // false: a log for reading that is not there
  bool created = false;  // this opening made it
};

// A missing log: nothing for a reader, refused unless it may be made, else made
// whole with its folders.
LogResult<LogFile> MakeMissingLog(const fs::path& path, Creation creation) {
  if (creation == Creation::Never) {
    return LogFile{};
  }
  if (creation == Creation::Existing) {
    return LogError{LogProblem::Missing, path.string() + ": no such file"};
  }
  if (auto failed = MakeFolders(path.parent_path())) {
    return LogError{LogProblem::FolderNotMade, *failed};
  }
  auto made = MakeNewLog(path);
  if (!made) {
    return made.error();
  }
  return LogFile{true, made.value()};
}

// The file at path, made first when missing and asked for: one regular,
// non-empty file with one name.
LogResult<LogFile> FindLogFile(const fs::path& path, Creation creation) {
  const std::string name = path.string();
  std::error_code error;
  LogFile file{true, false};
  if (!fs::exists(fs::status(path, error))) {
    auto made = MakeMissingLog(path, creation);
    if (!made || !made.value().exists) {
      return made;
    }
    file = made.value();
  }
  if (!fs::is_regular_file(fs::status(path, error))) {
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
  return file;
}

// Opens the file through SQLite, waiting through `wait` while it is locked; a
// writer counts the write-ahead file's pages into wal_pages.
LogResult<Connection> OpenFile(const std::string& name, bool reads_only, BusyWait& wait,
                               int* wal_pages) {
  // A write-ahead file already beside the log may hold the only copy of its newest
  // jobs. It is kept from the start, before anything is read: closing the
  // connection of a log refused below would otherwise copy it into a database
  // file that may be damaged, and delete it.
  std::error_code error;
  const bool had_write_ahead_file = fs::is_regular_file(fs::path(name + "-wal"), error);
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(
      name.c_str(), &raw, reads_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE,
      LogFileLayerName());
  Connection db(raw);
  if (opened != SQLITE_OK) {
    return ErrorOf(db.get(), opened, name);
  }
  sqlite3_extended_result_codes(db.get(), 1);
  wait.Attach(db.get());
  // This program's writers copy the write-ahead file into the database file
  // themselves, and keep the file's stamp after (joblog/LogChecks.h).
  if (!reads_only) {
    sqlite3_wal_hook(db.get(), CountWalPages, wal_pages);
  }
  if (had_write_ahead_file) {
    KeepWriteAheadLog(db.get());
  }
  return db;
}

// Reads the version and checks the log before anything is written.
LogResult<Readable> ReadVersion(sqlite3* db, const std::string& name) {
  // Reading the version reads the header, which tells a file that is no
  // database; the quick check then finds damaged pages. Both come before the
  // first write (switching to write-ahead logging writes the header). One read
  // transaction, so that the version and the tables are seen as of one moment
  // while another process may be making a new log's tables.
  if (auto failed = Execute(db, "BEGIN", name)) {
    return *failed;
  }
  auto checked = CheckReadable(db, name);
  (void)Execute(db, "COMMIT", name);
  if (!checked) {
    return checked;
  }
  // A log that is used keeps its write-ahead file. A refused one without one
  // before is closed as SQLite closes it, which removes the files that reading it
  // has made.
  KeepWriteAheadLog(db);
  // Every log this program makes has its tables: a database without them is not
  // made into a log.
  if (checked.value().version == 0) {
    return LogError{LogProblem::NotAJobLog, name + ": an SQLite database without a job table"};
  }
  return checked;
}

// A writer brings the tables up to date (a reader reads an older version's
// tables as they are), and keeps a full check that found the log sound.
std::optional<LogError> MakeWritable(sqlite3* db, const Readable& checked, const std::string& name,
                                     const BusyWait& wait) {
  if (auto failed = PrepareForWriting(db, checked.version, name, wait)) {
    return failed;
  }
  if (checked.fully_checked) {
    RecordFullCheck(db, checked.changes, name);
  }
  return std::nullopt;
}

}  // namespace

std::string OverlappingSql() { return CandidateRunsSql(kFileDialect); }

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
  // SQLite is loaded only now: without it no log file can be read, and that is
  // not the file's fault.
  if (auto problem = SqliteLibraryProblem()) {
    return LogError{LogProblem::Failed, std::move(*problem)};
  }
  auto wait = std::make_shared<BusyWait>(std::move(stop), wait_limit);
  wait->NoticeLongWaits(std::move(waiting));
  auto opened = OpenWaiting(path, creation, wait);
  if (!opened) {
    return wait->Explain(opened.error());
  }
  return opened;
}

JobLog::JobLog(fs::path path, Connection db, bool writable, std::shared_ptr<BusyWait> wait,
               int version)
    : path_(std::move(path)),
      wait_(std::move(wait)),
      db_(std::move(db)),
      link_(db_ ? std::make_unique<SqliteLink>(db_.get(), path_.string()) : nullptr),
      writable_(writable),
      layout_(LayoutOf(version)) {}

LogResult<JobLog> JobLog::OpenWaiting(const fs::path& path, Creation creation,
                                      const std::shared_ptr<BusyWait>& wait) {
  auto found = FindLogFile(path, creation);
  if (!found) {
    return found.error();
  }
  if (!found.value().exists) {
    return JobLog(path, nullptr, false, wait, kSchemaVersion);
  }
  // A reader opens the file read-only: reading a log never changes it.
  const bool reads_only = creation == Creation::Never;
  auto wal_pages = std::make_shared<int>(0);
  auto db = OpenFile(path.string(), reads_only, *wait, wal_pages.get());
  if (!db) {
    return db.error();
  }
  auto checked = ReadVersion(db.value().get(), path.string());
  if (!checked) {
    return checked.error();
  }
  if (!reads_only) {
    if (auto failed = MakeWritable(db.value().get(), checked.value(), path.string(), *wait)) {
      return *failed;
    }
  }
  JobLog log(path, std::move(db.value()), !reads_only, wait,
             reads_only ? checked.value().version : kSchemaVersion);
  log.wal_pages_ = std::move(wal_pages);
  log.created_ = found.value().created;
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
      auto holders = UnacceptedHolders(record, accepted);
      if (!holders) {
        return holders.error();
      }
      if (!holders.value().empty()) {
        reservation.holders = std::move(holders.value());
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

LogResult<std::int64_t> JobLog::AddAlone(const std::string& sql,
                                         const std::vector<SqlValue>& values) {
  // Not the guard's data: the counts of its changes stay as they are.
  return Write<std::int64_t>([&]() { return link_->Change(sql, values); });
}

LogResult<std::int64_t> JobLog::ChangeAlone(const std::string& sql,
                                            const std::vector<SqlValue>& values) {
  return Write<std::int64_t>([&]() -> LogResult<std::int64_t> {
    auto changed = link_->Change(sql, values);
    if (!changed || changed.value() == 0) {
      return changed;
    }
    if (auto failed = CountOwnChanges(db_.get(), changed.value(), path_.string())) {
      return *failed;
    }
    return changed;
  });
}

LogResult<std::int64_t> JobLog::Insert(const JobRecord& record) {
  static const std::string kInsert = InsertStatement();
  auto inserted = InsertJob(kInsert, InsertedValues(record), record);
  if (!inserted) {
    return inserted.error();
  }
  // The job and each of its runs, counted as this program's changes.
  if (auto failed = CountOwnChanges(db_.get(), inserted.value().rows, path_.string())) {
    return *failed;
  }
  return inserted.value().id;
}

LogResult<std::vector<JobRecord>> JobLog::Overlapping(Serial first, Serial last) const {
  JobRecord numbers;
  numbers.plate_count = last - first + 1;
  numbers.first_serial = std::to_string(first);
  numbers.last_serial = std::to_string(last);
  return Sharing(numbers);
}

}  // namespace serial_engraver::joblog
