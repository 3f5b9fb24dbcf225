// The job log's database: records kept whole, ranges compared as numbers, many
// writers at once, and logs that cannot be used reported and left as they are.
#include "joblog/JobLog.h"
#include "joblog/Schema.h"
#include "serial/SerialTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "tests/support/DamagedLog.h"
#include "tests/support/SampleRecord.h"
#include "tests/support/ScratchFolderTest.h"
#include "joblog/Workstation.h"

namespace serial_engraver::joblog {
namespace {

namespace fs = std::filesystem;

// The sample record for the range first..last of count plates.
JobRecord Job(std::string first, std::string last, std::int64_t count) {
  // Starting from SampleRecord means only the range, the count and the digits differ between the
  // jobs built here.
  JobRecord record = SampleRecord();
  record.first_serial = std::move(first);
  record.last_serial = std::move(last);
  record.plate_count = count;
  // Serials with a leading zero were padded to their width, as the window pads them.
  if (record.first_serial.size() > 1 && record.first_serial.front() == '0') {
    record.digits = static_cast<int>(record.first_serial.size());
  }
  return record;
}

// std::get throws if the format does not parse, so a wrong format in a test stops that test
// instead of being read as some other format.
SerialTexts TextsOf(const std::string& format, int digits) {
  return SerialTexts(std::get<SerialFormat>(SerialFormat::Parse(format)), digits);
}

// A file that cannot be opened reads as an empty string.
std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class JobLogTest : public testing_support::ScratchFolderTest {
 protected:
  // The log sits two folders below the scratch folder, and neither folder is made here. An open
  // that may create must make them, and a reading open must not.
  [[nodiscard]] fs::path LogPath() const {
    return folder_ / "data" / "serial-engraver" / "jobs.sqlite";
  }

  // The failure's detail is recorded before value() is taken, so a failed open shows why it
  // failed.
  JobLog OpenLog() {
    auto log = JobLog::Open(LogPath(), Creation::IfMissing);
    EXPECT_TRUE(log.ok()) << (log.ok() ? "" : log.error().detail);
    return std::move(log.value());
  }

  // An ASSERT in a helper returns only from the helper, so the test itself goes on after a failed
  // add.
  void Log(JobLog& log, const JobRecord& record) {
    const auto added = log.Add(record);
    ASSERT_TRUE(added.ok()) << added.error().detail;
  }
};

TEST_F(JobLogTest, MakesTheMissingFolderAndKeepsEveryFieldOfARecord) {
  JobLog log = OpenLog();
  EXPECT_TRUE(fs::is_directory(LogPath().parent_path()));
  // The padded serials must come back with their leading zeros, as text and not as numbers.
  JobRecord record = Job("000042", "000051", 10);
  record.output_path = "/jobs/it's, \"odd\".gc";
  record.orientation = 7;
  record.z_direction = "minus";
  record.arc_codes = "swapped";
  record.units = "mm";
  record.spindle_rpm = "12000";
  record.dwell = "1.5";
  record.park_x = "-100";
  record.park_y = "60.5";
  record.park_z = "25";
  Log(log, record);

  const auto all = log.All();
  ASSERT_TRUE(all.ok());
  ASSERT_EQ(all.value().size(), 1U);
  const JobRecord& kept = all.value()[0];
  // The first record in a new log gets id 1.
  EXPECT_EQ(kept.id, 1);
  // Every text differs from every other, so two columns mixed up would show.
  for (const auto& [got, want] : std::vector<std::pair<std::string, std::string>>{
           {kept.time, record.time},
           {kept.first_serial, "000042"},
           {kept.last_serial, "000051"},
           {kept.text_height, record.text_height},
           {kept.depth, record.depth},
           {kept.safe_z, record.safe_z},
           {kept.feed_rate, record.feed_rate},
           {kept.z_direction, "minus"},
           {kept.arc_codes, "swapped"},
           {kept.controller, record.controller},
           {kept.output_path, record.output_path},
           {kept.sha256, record.sha256},
           {kept.program_version, record.program_version},
           {kept.user, record.user},
           {kept.host, record.host},
           {kept.units, "mm"},
           {kept.spindle_rpm, "12000"},
           {kept.dwell, "1.5"},
           {kept.park_x, "-100"},
           {kept.park_y, "60.5"},
           {kept.park_z, "25"}}) {
    EXPECT_EQ(got, want);
  }
  // The numeric fields are compared apart from the texts.
  EXPECT_EQ(kept.plate_count, 10);
  EXPECT_EQ(kept.orientation, 7);
  EXPECT_EQ(kept.file_size, record.file_size);
}

// Both records are written through one connection that closes at the end of the block, then read
// through a new connection that may not create.
TEST_F(JobLogTest, AnotherConnectionSeesTheRecordsOldestFirst) {
  {
    JobLog log = OpenLog();
    Log(log, Job("1001", "1010", 10));
    Log(log, Job("1011", "1020", 10));
  }
  auto again = JobLog::Open(LogPath(), Creation::Never);
  ASSERT_TRUE(again.ok());
  const auto all = again->All();
  ASSERT_TRUE(all.ok());
  ASSERT_EQ(all.value().size(), 2U);
  EXPECT_EQ(all.value()[0].first_serial, "1001");
  EXPECT_EQ(all.value()[1].first_serial, "1011");
  // Ids grow in the order the records were added.
  EXPECT_LT(all.value()[0].id, all.value()[1].id);
}

// Opening a missing path with Never succeeds: every query answers empty, and neither the file nor
// its folder is made.
TEST_F(JobLogTest, AMissingLogOpenedForReadingIsEmptyAndIsNotMade) {
  auto log = JobLog::Open(LogPath(), Creation::Never);
  ASSERT_TRUE(log.ok());
  EXPECT_TRUE(log->All().value().empty());
  EXPECT_TRUE(log->Overlapping(1, 100).value().empty());
  // NextSerial gives no value when no job has been engraved.
  EXPECT_FALSE(log->NextSerial(SerialTexts(SerialFormat(), 0)).value().has_value());
  EXPECT_FALSE(fs::exists(LogPath().parent_path()));
}

TEST_F(JobLogTest, TenProcessesLoggingAtOnceLoseNoRecord) {
  // 10 writers adding 20 records each, so 200 records are expected.
  constexpr int kWriters = 10;
  constexpr int kRecordsEach = 20;
  // Every writer opens the same new log (so they also race to make it) at one moment.
  const auto start = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  std::vector<pid_t> writers;
  for (int writer = 0; writer < kWriters; ++writer) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child ends with _exit, which skips atexit handlers and stdio flushing. It therefore runs
    // none of the test framework's teardown and does not repeat the parent's buffered output.
    if (pid == 0) {
      std::this_thread::sleep_until(start);
      auto log = JobLog::Open(LogPath(), Creation::IfMissing);
      if (!log) {
        std::fprintf(stderr, "writer %d: %s %s\n", writer, ProblemName(log.error().problem),
                     log.error().detail.c_str());
        ::_exit(1);
      }
      for (int i = 0; i < kRecordsEach; ++i) {
        // writer * 1000 + i is unique across writers because i stays below 20, so a lost or
        // doubled record shows in the set.
        const std::string serial = std::to_string(writer * 1000 + i);
        const auto added = log->Add(Job(serial, serial, 1));
        if (!added) {
          std::fprintf(stderr, "writer %d: %s %s\n", writer, ProblemName(added.error().problem),
                       added.error().detail.c_str());
          ::_exit(1);
        }
      }
      ::_exit(0);
    }
    writers.push_back(pid);
  }
  for (const pid_t pid : writers) {
    int status = 0;
    // Each child is reaped; a nonzero status means it printed its reason to stderr.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "a writer failed: see its message above";
  }
  const auto all = OpenLog().All();
  ASSERT_TRUE(all.ok());
  std::set<std::string> serials;
  for (const JobRecord& record : all.value()) {
    serials.insert(record.first_serial);
  }
  EXPECT_EQ(all.value().size(), static_cast<std::size_t>(kWriters * kRecordsEach));
  // The number of distinct serials equals the number of records only if no record was lost or
  // written twice.
  EXPECT_EQ(serials.size(), static_cast<std::size_t>(kWriters * kRecordsEach));
}

TEST_F(JobLogTest, AFolderThatCannotBeMadeIsReported) {
  // A plain file named data sits where the log's first folder must go, so the folder cannot be
  // made; the error's detail must name that file's path.
  std::ofstream(folder_ / "data") << "a file where the folder should be";
  const auto log = JobLog::Open(LogPath(), Creation::IfMissing);
  ASSERT_FALSE(log.ok());
  EXPECT_EQ(log.error().problem, LogProblem::FolderNotMade);
  EXPECT_NE(log.error().detail.find((folder_ / "data").string()), std::string::npos)
      << log.error().detail;
}

TEST_F(JobLogTest, AFolderInPlaceOfTheFileCannotBeOpened) {
  // A folder at the log's own path: the parent folders exist, but the database cannot be opened.
  fs::create_directories(LogPath());
  const auto log = JobLog::Open(LogPath(), Creation::IfMissing);
  ASSERT_FALSE(log.ok());
  EXPECT_EQ(log.error().problem, LogProblem::CannotOpen);
}

// A file the log cannot use, made by one of the cases below.
struct UnusableCase {
  // make builds the unusable file, and problem is what both kinds of open must report for it.
  const char* name;
  void (*make)(const fs::path& path);
  LogProblem problem;
  friend void PrintTo(const UnusableCase& row, std::ostream* out) { *out << row.name; }
};

void WriteGarbage(const fs::path& path) {
  // 4096 bytes of a fixed arithmetic pattern, with no SQLite header.
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < 4096; ++i) {
    out.put(static_cast<char>((i * 7919) % 251));
  }
}

// Errors are ignored here, and sqlite3_open creates the file if it is missing.
void RunSql(const fs::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// Runs SQL on the log as this program's tests do, leaving the database file as
// it is: the change stays in the write-ahead file, as this program's own do.
void KeepingTheFile(const fs::path& path, const char* sql) {
  // PERSIST_WAL keeps the -wal file after close, and NO_CKPT_ON_CLOSE stops the close from copying
  // it into the database file, so the main file's bytes stay exactly as they were.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  int keep = 1;
  sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

void MakeLogWithDamagedPages(const fs::path& path) {
  {
    // 300 one-serial jobs, so that the jobs table reaches the pages overwritten below.
    auto log = JobLog::Open(path, Creation::IfMissing);
    for (int i = 0; i < 300; ++i) {
      (void)log->Add(Job(std::to_string(i), std::to_string(i), 1));
    }
  }
  // Every record into the database file, no write-ahead file left beside it; the
  // last full check more than a day ago.
  RunSql(path,
         "PRAGMA journal_mode = DELETE;"
         "UPDATE log_checks SET checked_at = '2026-01-01T00:00:00Z'");
  // The header stays, the table's pages after the first are overwritten.
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  // The overwrite writes 8192 bytes starting at offset 8192, so the first 8192 bytes, which
  // include the header, stay intact.
  file.seekp(4096 * 2);
  for (int i = 0; i < 4096 * 2; ++i) {
    file.put('\x5A');
  }
}

// The program's own log, then given a user_version of 99, which the open must report as
// NewerVersion. DELETE mode first takes the -wal file into the database file and removes it, so
// the folder holds the log alone, as AreReportedAndLeftAsTheyAre requires.
void MakeNewerLog(const fs::path& path) {
  { (void)JobLog::Open(path, Creation::IfMissing); }
  RunSql(path, "PRAGMA journal_mode = DELETE; PRAGMA user_version = 99");
}

// Zero bytes: SQLite takes such a file as an empty database, and the log must report NotAJobLog.
void MakeEmptyFile(const fs::path& path) { std::ofstream(path).close(); }

// An SQLite database that has never held a table: its header, one empty page.
void MakeDatabaseWithoutTables(const fs::path& path) { RunSql(path, "VACUUM"); }

// A database holding only another program's table must be reported as NotAJobLog.
void MakeOtherProgramsDatabase(const fs::path& path) {
  RunSql(path, "CREATE TABLE recipes (name TEXT)");
}

class UnusableLogs : public JobLogTest, public testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableLogs, AreReportedAndLeftAsTheyAre) {
  fs::create_directories(LogPath().parent_path());
  // The file is made where the log lives, and its bytes are kept to compare after both opens.
  GetParam().make(LogPath());
  const std::string before = Bytes(LogPath());

  // Both kinds of open must refuse the file the same way and name its path in the detail.
  for (const Creation creation : {Creation::IfMissing, Creation::Never}) {
    const auto log = JobLog::Open(LogPath(), creation);
    ASSERT_FALSE(log.ok());
    EXPECT_EQ(log.error().problem, GetParam().problem)
        << ProblemName(log.error().problem) << ": " << log.error().detail;
    EXPECT_NE(log.error().detail.find(LogPath().string()), std::string::npos) << log.error().detail;
  }
  EXPECT_TRUE(Bytes(LogPath()) == before) << "the file was changed";
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(LogPath().parent_path())) {
    files.push_back(entry.path().filename().string());
  }
  // The folder must hold exactly the log, with no journal, -wal or -shm file left by the attempts.
  EXPECT_EQ(files, std::vector<std::string>{"jobs.sqlite"}) << "no journal, no new file beside it";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableLogs,
    testing::Values(UnusableCase{"NotADatabase", WriteGarbage, LogProblem::Corrupt},
                    UnusableCase{"DamagedPages", MakeLogWithDamagedPages, LogProblem::Corrupt},
                    UnusableCase{"WrittenByANewerVersion", MakeNewerLog, LogProblem::NewerVersion},
                    UnusableCase{"AnotherProgramsDatabase", MakeOtherProgramsDatabase,
                                 LogProblem::NotAJobLog},
                    UnusableCase{"EmptyFile", MakeEmptyFile, LogProblem::NotAJobLog},
                    UnusableCase{"DatabaseWithoutTables", MakeDatabaseWithoutTables,
                                 LogProblem::NotAJobLog}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(JobLogTest, ADamagedLogIsRefusedWithItsWriteAheadFileLeftAsItWas) {
  fs::create_directories(LogPath().parent_path());
  // The database file is damaged while the newest jobs are held only in the -wal file, which the
  // open must neither take in nor remove.
  MakeDamagedLogWithJobsInItsWriteAheadFile(LogPath());
  const fs::path wal = LogPath().string() + "-wal";
  const fs::path shm = LogPath().string() + "-shm";
  ASSERT_TRUE(fs::exists(wal));
  ASSERT_GT(fs::file_size(wal), 0U) << "the newest jobs are not in the write-ahead file";
  const std::string before = Bytes(LogPath());
  const std::string before_wal = Bytes(wal);
  ASSERT_TRUE(fs::exists(shm));

  // The files are checked after each kind of open, so the first open cannot have changed what the
  // second one sees.
  for (const Creation creation : {Creation::IfMissing, Creation::Never}) {
    const auto log = JobLog::Open(LogPath(), creation);
    ASSERT_FALSE(log.ok()) << "the damage was not found";
    EXPECT_EQ(log.error().problem, LogProblem::Corrupt) << log.error().detail;
    ASSERT_TRUE(fs::exists(wal)) << "the write-ahead file, with the newest jobs, was removed";
    EXPECT_TRUE(Bytes(wal) == before_wal) << "the write-ahead file was changed";
    EXPECT_TRUE(Bytes(LogPath()) == before) << "the database file was changed";
    // The shared-memory file holds no job, only SQLite's index of the write-ahead
    // file, which every reader of the log updates; it stays.
    EXPECT_TRUE(fs::exists(shm));
  }
}

TEST_F(JobLogTest, ARecordAddedIsKeptThoughTheWriterNeverClosesTheLog) {
  { (void)OpenLog(); }
  // The child opens, adds and ends by _exit without running JobLog's destructor, so the record
  // must already be in the log's files when Add returns.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Added, then gone without closing anything: as if the process were killed.
    auto log = JobLog::Open(LogPath(), Creation::IfMissing);
    ::_exit(log && log->Add(Job("4711", "4720", 10)) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer could not add";

  // A reading open after the vanished writer must find the record.
  auto log = JobLog::Open(LogPath(), Creation::Never);
  ASSERT_TRUE(log.ok()) << log.error().detail;
  const auto all = log->All();
  ASSERT_TRUE(all.ok());
  ASSERT_EQ(all.value().size(), 1U);
  EXPECT_EQ(all.value()[0].first_serial, "4711");
}

// A writer syncs a new write-ahead file's folder as well as the file: keeping the
// file (neither a writer nor a reader removes it on closing) leaves one sync per record.
TEST_F(JobLogTest, TheWriteAheadFileIsKeptBetweenRuns) {
  // The inode of the -wal file, or 0 when there is none; the same inode later means the same file,
  // not one removed and made again.
  const fs::path wal = LogPath().string() + "-wal";
  const auto inode = [&wal] {
    struct stat status {};
    return ::stat(wal.c_str(), &status) == 0 ? status.st_ino : 0;
  };
  {
    JobLog log = OpenLog();
    Log(log, Job("1", "1", 1));
  }
  const auto first = inode();
  ASSERT_NE(first, 0U) << "no write-ahead file after the first run";
  {
    // A reader in between must not remove the file either.
    auto reader = JobLog::Open(LogPath(), Creation::Never);
    ASSERT_TRUE(reader.ok());
    EXPECT_EQ(reader->All().value().size(), 1U);
  }
  {
    JobLog log = OpenLog();
    Log(log, Job("2", "2", 1));
  }
  EXPECT_EQ(inode(), first) << "the write-ahead file was removed and made again";
  EXPECT_EQ(OpenLog().All().value().size(), 2U);
}

TEST_F(JobLogTest, AWriteAheadFileRemovedByAnotherProgramIsMadeAgain) {
  {
    JobLog log = OpenLog();
    Log(log, Job("1", "1", 1));
  }
  // SQLite's own tools copy the file into the database and remove it on closing.
  RunSql(LogPath(), "SELECT count(*) FROM jobs");
  // With the -wal file gone the log is held in the database file alone; the next writer must make
  // the -wal again and keep both records.
  ASSERT_FALSE(fs::exists(LogPath().string() + "-wal"));
  {
    JobLog log = OpenLog();
    Log(log, Job("2", "2", 1));
  }
  EXPECT_TRUE(fs::exists(LogPath().string() + "-wal"));
  EXPECT_EQ(OpenLog().All().value().size(), 2U);
}

// A file the log is read from without being written to, made by one of the cases below.
struct ReadOnlyCase {
  // make builds the log, and records is how many jobs it holds.
  const char* name;
  void (*make)(const fs::path& path);
  std::size_t records;
  // The files beside the log afterwards: SQLite reads a log in write-ahead mode
  // through its -wal and -shm files, and makes them (empty) when they are missing.
  std::vector<std::string> files;
  friend void PrintTo(const ReadOnlyCase& row, std::ostream* out) { *out << row.name; }
};

// The job table's columns as the first version made them.
constexpr const char* kFirstJobColumns =
    "id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL,"
    " first_serial TEXT NOT NULL, last_serial TEXT NOT NULL, first_value INTEGER,"
    " last_value INTEGER, plate_count INTEGER NOT NULL, text_height TEXT NOT NULL,"
    " depth TEXT NOT NULL, safe_z TEXT NOT NULL, feed_rate TEXT NOT NULL,"
    " orientation INTEGER NOT NULL, z_direction TEXT NOT NULL, arc_codes TEXT NOT NULL,"
    " controller TEXT NOT NULL, output_path TEXT NOT NULL, file_size INTEGER NOT NULL,"
    " sha256 TEXT NOT NULL, program_version TEXT NOT NULL, user_name TEXT NOT NULL,"
    " host_name TEXT NOT NULL";

// A log of one job that an older program left in rollback-journal mode.
void MakeRollbackJournalLog(const fs::path& path) {
  {
    // One job written by the program in its own mode, then switched to DELETE, which takes the
    // -wal file into the database file and removes it.
    auto log = JobLog::Open(path, Creation::IfMissing);
    (void)log->Add(Job("1001", "1010", 10));
  }
  RunSql(path, "PRAGMA journal_mode = DELETE");
}

// A log of version 1 (before a job had a state), as a released program left it.
void MakeFirstVersionLog(const fs::path& path) {
  // The jobs table is rebuilt with only the first version's columns, user_version is set to 1 and
  // the file is vacuumed.
  MakeRollbackJournalLog(path);
  RunSql(path,
         "CREATE TABLE old AS SELECT id, time, first_serial, last_serial, first_value, last_value,"
         " plate_count, text_height, depth, safe_z, feed_rate, orientation, z_direction,"
         " arc_codes, controller, output_path, file_size, sha256, program_version, user_name,"
         " host_name FROM jobs; DROP TABLE jobs; ALTER TABLE old RENAME TO jobs;"
         " CREATE INDEX jobs_by_range ON jobs(first_value, last_value); PRAGMA user_version = 1;"
         " VACUUM;");
}

// A log of this version that another program added a job to: a reader checks it
// in full, and keeps nothing of that check.
void MakeLogChangedByAnotherProgram(const fs::path& path) {
  // Job 1500 goes in with a run of length 4, the length of its text, so Overlapping(1, 2000) finds
  // both jobs.
  MakeRollbackJournalLog(path);
  RunSql(path,
         "INSERT INTO jobs (time, first_serial, last_serial, first_value, last_value, plate_count,"
         " text_height, depth, safe_z, feed_rate, orientation, z_direction, arc_codes, controller,"
         " output_path, file_size, sha256, program_version, user_name, host_name)"
         " VALUES ('t', '1500', '1500', 1500, 1500, 1, '', '', '', '', 1, '', '', '', '', 0, '',"
         " '', '', '');"
         "INSERT INTO serial_runs (job_id, length, first_text, last_text)"
         " VALUES (last_insert_rowid(), 4, '1500', '1500')");
}

// A log of version 3 (before a job had a unit, a spindle or a load position), as a
// released program left it.
void MakeThirdVersionLog(const fs::path& path) {
  // The jobs table keeps the first version's columns plus state and reason. The counts, runs,
  // plate voids and listed texts tables are dropped, and user_version is set to 3.
  MakeRollbackJournalLog(path);
  RunSql(path,
         "CREATE TABLE old (" + std::string(kFirstJobColumns) +
             ", state TEXT NOT NULL DEFAULT 'written', reason TEXT NOT NULL DEFAULT '');"
         " INSERT INTO old SELECT id, time, first_serial, last_serial, first_value, last_value,"
         " plate_count, text_height, depth, safe_z, feed_rate, orientation, z_direction,"
         " arc_codes, controller, output_path, file_size, sha256, program_version, user_name,"
         " host_name, state, reason FROM jobs; DROP TABLE jobs; ALTER TABLE old RENAME TO jobs;"
         " DROP TABLE job_changes; DROP TABLE serial_runs; DROP TABLE plate_voids;"
         " DROP TABLE listed_texts;"
         " CREATE INDEX jobs_by_range ON jobs(first_value, last_value); PRAGMA user_version = 3;"
         " VACUUM;");
}

// A log in write-ahead mode whose write-ahead and shared-memory files were removed.
void MakeWriteAheadLogWithoutItsFiles(const fs::path& path) {
  {
    // After a TRUNCATE checkpoint every page is in the database file, so removing -wal and -shm
    // loses nothing; the file stays in write-ahead mode.
    auto log = JobLog::Open(path, Creation::IfMissing);
    (void)log->Add(Job("1001", "1010", 10));
  }
  RunSql(path, "PRAGMA wal_checkpoint(TRUNCATE)");
  fs::remove(path.string() + "-wal");
  fs::remove(path.string() + "-shm");
}

class ReadOnlyLogs : public JobLogTest, public testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyLogs, AreReadWithoutChangingOrMakingAnything) {
  fs::create_directories(LogPath().parent_path());
  GetParam().make(LogPath());
  // The bytes before any open, to compare after the reader closes.
  const std::string before = Bytes(LogPath());

  {
    auto log = JobLog::Open(LogPath(), Creation::Never);
    ASSERT_TRUE(log.ok()) << log.error().detail;
    EXPECT_EQ(log->All().value().size(), GetParam().records);
    // 1..2000 covers 1001..1010 and 1500, so Overlapping must find every job in each case.
    EXPECT_EQ(log->Overlapping(1, 2000).value().size(), GetParam().records);
    EXPECT_TRUE(log->NextSerial(SerialTexts(SerialFormat(), 0)).ok());
    // Add must fail on a log opened with Never, whatever version the log is.
    const auto added = log->Add(Job("1", "1", 1));
    EXPECT_FALSE(added.ok()) << "a log opened for reading was written to";
  }
  EXPECT_TRUE(Bytes(LogPath()) == before) << "the file was changed";
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(LogPath().parent_path())) {
    files.push_back(entry.path().filename().string());
  }
  // Sorted, because the directory order is not fixed.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, GetParam().files) << "no journal, no other file beside it";
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyLogs,
                         testing::Values(ReadOnlyCase{"RollbackJournalLog", MakeRollbackJournalLog,
                                                      1, {"jobs.sqlite"}},
                                         ReadOnlyCase{"FirstVersionLog", MakeFirstVersionLog, 1,
                                                      {"jobs.sqlite"}},
                                         ReadOnlyCase{"ChangedByAnotherProgram",
                                                      MakeLogChangedByAnotherProgram, 2,
                                                      {"jobs.sqlite"}},
                                         ReadOnlyCase{"ThirdVersionLog", MakeThirdVersionLog, 1,
                                                      {"jobs.sqlite"}},
                                         ReadOnlyCase{"WriteAheadLogWithoutItsFiles",
                                                      MakeWriteAheadLogWithoutItsFiles, 1,
                                                      {"jobs.sqlite", "jobs.sqlite-shm",
                                                       "jobs.sqlite-wal"}}),
                         [](const auto& row) { return std::string(row.param.name); });

// A version 1 log built by hand with one job, 5..6. OpenLog opens with IfMissing, so it is a
// writer and brings the log up to date.
TEST_F(JobLogTest, AnOlderLogsJobsAreWrittenJobsAfterTheUpdate) {
  fs::create_directories(LogPath().parent_path());
  // The tables as the first version made them, with one job.
  RunSql(LogPath(),
         "CREATE TABLE jobs (" + std::string(kFirstJobColumns) + ");"
         "CREATE INDEX jobs_by_range ON jobs(first_value, last_value);"
         "INSERT INTO jobs VALUES (NULL, 't', '5', '6', 5, 6, 2, '', '', '', '', 1, '', '', '', "
         "'a.gc', 1, '', '', '', '');"
         "PRAGMA user_version = 1;");
  JobLog log = OpenLog();
  const auto all = log.All().value();
  ASSERT_EQ(all.size(), 1U);
  EXPECT_EQ(all[0].state, kWritten);
  // 6..7 meets the old job at 6, so its serials are still guarded after the update.
  EXPECT_EQ(log.Overlapping(6, 7).value().size(), 1U);
}

// The jobs of a version 3 log were in inches, without spindle words or a load
// position: so they read, whether the log is only read or brought to version 4
// by a writer, and the jobs written after the update keep their own.
TEST_F(JobLogTest, AVersionThreeLogsJobsReadAsInchesWithoutSpindleOrLoadPosition) {
  fs::create_directories(LogPath().parent_path());
  MakeThirdVersionLog(LogPath());
  // The values an old job must read with: inch, no spindle speed, no dwell, no park position, and
  // its serials as they were written.
  const auto expect_old_defaults = [](const JobRecord& job) {
    EXPECT_EQ(job.units, "inch");
    EXPECT_EQ(job.spindle_rpm, "");
    EXPECT_EQ(job.dwell, "");
    EXPECT_EQ(job.park_x + job.park_y + job.park_z, "");
    EXPECT_EQ(job.first_serial, "1001");
  };
  {
    // Read first through an open that cannot write, so the log is still version 3 when the
    // defaults are checked.
    auto read_only = JobLog::Open(LogPath(), Creation::Never);
    ASSERT_TRUE(read_only.ok()) << read_only.error().detail;
    const auto all = read_only->All().value();
    ASSERT_EQ(all.size(), 1U);
    expect_old_defaults(all[0]);
  }
  // This open may write, so it takes the log to the current version before the metric job goes in.
  JobLog log = OpenLog();
  JobRecord metric = Job("2001", "2002", 2);
  metric.units = "mm";
  metric.spindle_rpm = "9000";
  metric.dwell = "2";
  metric.park_x = "10";
  metric.park_y = "-20";
  metric.park_z = "30";
  Log(log, metric);
  // The older job's serials are still guarded after the steps that made runs of texts.
  EXPECT_EQ(log.Overlapping(1005, 1005).value().size(), 1U);
  const auto all = log.All().value();
  ASSERT_EQ(all.size(), 2U);  // oldest first
  expect_old_defaults(all[0]);
  EXPECT_EQ(all[1].units, "mm");
  EXPECT_EQ(all[1].spindle_rpm + " " + all[1].dwell, "9000 2");
  EXPECT_EQ(all[1].park_x + "," + all[1].park_y + "," + all[1].park_z, "10,-20,30");
  // A separate read-only connection confirms the user_version that the writer left.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(LogPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* version = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(version), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(version, 0), kSchemaVersion);
  sqlite3_finalize(version);
  sqlite3_close(db);
}

TEST_F(JobLogTest, AReservationIsRefusedWhileAnotherJobHoldsTheSerials) {
  JobLog log = OpenLog();
  // The arguments are the job, the ids of the holders accepted, and whether to accept every
  // holder; an id of 0 with holders means the reservation was refused.
  const auto first = log.Reserve(Job("10", "19", 10), {}, false);
  ASSERT_TRUE(first.ok());
  ASSERT_GT(first->id, 0);
  // 19..20 meets 10..19 at 19.
  const auto clash = log.Reserve(Job("19", "20", 2), {}, false);
  ASSERT_TRUE(clash.ok());
  EXPECT_EQ(clash->id, 0);
  ASSERT_EQ(clash->holders.size(), 1U);
  EXPECT_EQ(clash->holders[0].state, kReserved);
  // Accepting job 1's id lets 19..20 through.
  EXPECT_GT(log.Reserve(Job("19", "20", 2), {first->id}, false)->id, 0) << "accepted";
  // 15 lies inside 10..19, and accepting every holder lets it through.
  EXPECT_GT(log.Reserve(Job("15", "15", 1), {}, true)->id, 0) << "all accepted";
  // MarkFailed gives no value on success, and it gives an error once the job is no longer
  // reserved.
  EXPECT_FALSE(log.MarkFailed(first->id, "gone", kFailed).has_value());
  EXPECT_TRUE(log.MarkFailed(first->id, "twice", kFailed).has_value()) << "no longer reserved";
  // Only job 1 held 10..14, and a failed job holds nothing.
  EXPECT_EQ(log.Overlapping(10, 14).value().size(), 0U) << "a failed job holds no serials";
  JobRecord written = Job("10", "19", 10);
  written.sha256 = "ab";
  EXPECT_TRUE(log.Confirm(first->id, written).has_value()) << "a failed job is not confirmed";
  const auto all = log.All().value();
  // Three records in all, because the refused reservation made none.
  ASSERT_EQ(all.size(), 3U);
  EXPECT_EQ(all[0].state, kFailed);
  EXPECT_EQ(all[0].reason, "gone");
  // Confirm turns the reserved 19..20 into a written job and takes the sha256 of the record passed
  // in.
  EXPECT_FALSE(log.Confirm(all[1].id, written).has_value());
  EXPECT_EQ(log.All().value()[1].state, kWritten);
  EXPECT_EQ(log.All().value()[1].sha256, "ab");
}

TEST_F(JobLogTest, TheOverlapQueryOfALargeLogSearchesTheTextIndex) {
  { (void)OpenLog(); }
  // 1,000,000 jobs of ten plates each, i * 10 to i * 10 + 9, each one run of texts.
  RunSql(LogPath(),
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
         "INSERT INTO jobs (time, first_serial, last_serial, first_value, last_value, plate_count,"
         " text_height, depth, safe_z, feed_rate, orientation, z_direction, arc_codes, controller,"
         " output_path, file_size, sha256, program_version, user_name, host_name) "
         "SELECT 't', i * 10, i * 10 + 9, i * 10, i * 10 + 9, 10, '', '', '', '', 1, '', '', '',"
         " '', 0, '', '', '', '' FROM n;"
         "INSERT INTO serial_runs (job_id, length, first_text, last_text) "
         "SELECT id, length(first_serial), first_serial, last_serial FROM jobs; ANALYZE;");
  // A separate read-only connection asks SQLite for the plan of OverlappingSql, using the ANALYZE
  // statistics just made.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(LogPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* plan = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + OverlappingSql()).c_str(), -1, &plan,
                               nullptr),
            SQLITE_OK);
  std::string details;
  while (sqlite3_step(plan) == SQLITE_ROW) {
    // Column 3 of EXPLAIN QUERY PLAN is the detail text of each step.
    details += reinterpret_cast<const char*>(sqlite3_column_text(plan, 3));
    details += '\n';
  }
  sqlite3_finalize(plan);
  sqlite3_close(db);
  // The runs' index must be searched by length and last_text, and the runs table must never be
  // scanned.
  EXPECT_NE(details.find("USING INDEX serial_runs_by_text (length=? AND last_text>?)"),
            std::string::npos)
      << details;
  EXPECT_EQ(details.find("SCAN r"), std::string::npos) << details;
  JobLog log = OpenLog();
  // 5000005..5000015 meets job 500000 (5000000..5000009) and job 500001 (5000010..5000019), so two
  // jobs.
  EXPECT_EQ(log.Overlapping(5'000'005, 5'000'015).value().size(), 2U);
  const auto started = std::chrono::steady_clock::now();
  // The highest serial is 1000000 * 10 + 9, so the next one is 10000010.
  EXPECT_EQ(log.NextSerial(SerialTexts(SerialFormat(), 0)).value(), 10'000'010);
  // A format no job has engraved looks through every job, once.
  EXPECT_EQ(log.NextSerial(TextsOf("SN-{N}", 0)).value(), std::nullopt);
  // Both lookups must finish within a second, including the one that finds nothing.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}

TEST_F(JobLogTest, ARunThatDisagreesWithItsJobsTextsIsDamageNotAnAnswer) {
  {
    JobLog log = OpenLog();
    Log(log, Job("4380", "4389", 10));
  }
  // Changed so that no check before the answer sees it: the counts made to
  // agree, the database file left as it was.
  KeepingTheFile(LogPath(),
                 "UPDATE serial_runs SET first_text = '4463', last_text = '5052';"
                 "UPDATE job_changes SET by_this_program = by_anyone");
  // The changed run reads 4463..5052 for a job named 4380..4389. Asked about 4600, the log must
  // set the run against its job's texts and report Corrupt, naming the job's own range.
  auto opened = JobLog::Open(LogPath(), Creation::Never);
  ASSERT_TRUE(opened.ok());
  const auto overlapping = opened.value().Overlapping(4600, 4600);
  ASSERT_FALSE(overlapping.ok()) << "the damaged run answered for 4600";
  EXPECT_EQ(overlapping.error().problem, LogProblem::Corrupt);
  EXPECT_NE(overlapping.error().detail.find("job 1 names 4380 to 4389"), std::string::npos)
      << overlapping.error().detail;
}

TEST_F(JobLogTest, AWriterKeepsTheTimeOfTheDaysFullCheckInTheLog) {
  { (void)OpenLog(); }
  // The stamp is set far back through a plain connection, so the next writer's open must check the
  // log in full and store a later time.
  RunSql(LogPath(), "UPDATE log_checks SET checked_at = '2026-01-01T00:00:00Z'");
  { (void)OpenLog(); }  // a day old: checked in full again, and the time kept
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(LogPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT checked_at FROM log_checks WHERE kind = 'integrity'",
                               -1, &query, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
  const std::string checked_at = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
  sqlite3_finalize(query);
  sqlite3_close(db);
  // The ISO times share one form, so comparing them as strings compares the times.
  EXPECT_GT(checked_at, "2026-01-01T00:00:00Z");
}

TEST_F(JobLogTest, ANewLogIsMadeWholeAndOnlyOneOpenerMadeIt) {
  const auto first = JobLog::Open(LogPath(), Creation::IfMissing);
  ASSERT_TRUE(first.ok());
  // Only the open that made the file reports created(); the second open finds the file already
  // there.
  EXPECT_TRUE(first->created());
  const auto second = JobLog::Open(LogPath(), Creation::IfMissing);
  ASSERT_TRUE(second.ok());
  EXPECT_FALSE(second->created());
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(LogPath().parent_path())) {
    files.push_back(entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  // The log and its two write-ahead files remain, and nothing else.
  EXPECT_EQ(files, (std::vector<std::string>{"jobs.sqlite", "jobs.sqlite-shm", "jobs.sqlite-wal"}))
      << "no temporary file left beside it";
}

// Runs SQL on the log as another program would: through SQLite alone.
void ChangeAsAnotherProgram(const fs::path& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  char* message = nullptr;
  // A failed statement fails the test, showing SQLite's message and the SQL.
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK)
      << (message != nullptr ? message : "") << ": " << sql;
  // sqlite3_free accepts a null pointer, so this line also runs safely when there was no error.
  sqlite3_free(message);
  sqlite3_close(db);
}

// The time of the last full check that the log keeps.
std::string CheckedAt(const fs::path& path) {
  sqlite3* db = nullptr;
  // Gives an empty string when the table or the row is missing.
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  std::string checked_at;
  if (sqlite3_prepare_v2(db, "SELECT checked_at FROM log_checks WHERE kind = 'integrity'", -1,
                         &query, nullptr) == SQLITE_OK &&
      sqlite3_step(query) == SQLITE_ROW) {
    checked_at = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
  }
  // sqlite3_finalize accepts a null statement, so this also runs when prepare failed.
  sqlite3_finalize(query);
  sqlite3_close(db);
  return checked_at;
}

// One change, and whether it must make the next open check the whole log.
struct ChangeCase {
  const char* name;
  // Changes the log, which holds job 1 (written) and job 2 (reserved), while this
  // program has it open as `log`.
  void (*change)(JobLog& log, const fs::path& path);
  bool full_check;  // the next open checks the whole log
  friend void PrintTo(const ChangeCase& row, std::ostream* out) { *out << row.name; }
};

class Changes : public JobLogTest, public testing::WithParamInterface<ChangeCase> {
 protected:
  // Opens the log, as a run of this program does, and tells whether that
  // opening checked the whole log: the last full check is made an hour old
  // first (not a day, so only a change can call for one).
  bool OpenedWithFullCheck() {
    // The stamp is written through KeepingTheFile so that writing it does not itself touch the
    // database file, which TheDatabaseFileWrittenOutsideTheLog treats as a change.
    const std::string hour_ago =
        IsoUtcTime(std::chrono::system_clock::now() - std::chrono::hours(1));
    KeepingTheFile(LogPath(), ("UPDATE log_checks SET checked_at = '" + hour_ago +
                               "' WHERE kind = 'integrity'").c_str());
    // Confirms the stamp took hold before the open.
    EXPECT_EQ(CheckedAt(LogPath()), hour_ago);
    { (void)OpenLog(); }
    // A full check stores a new time, so a changed stamp means a full check ran.
    return CheckedAt(LogPath()) != hour_ago;
  }
};

TEST_P(Changes, ByAnotherProgramCallForAFullCheckOnTheNextOpen) {
  {
    JobLog log = OpenLog();
    Log(log, Job("1001", "1010", 10));
    // Job 2 is the reservation that the changes below act on.
    ASSERT_EQ(log.Reserve(Job("1011", "1020", 10), {}, false)->id, 2);
    GetParam().change(log, LogPath());
  }
  // The change was made while this program held the log open, so its own next open must still tell
  // whether one is needed.
  EXPECT_EQ(OpenedWithFullCheck(), GetParam().full_check);
  EXPECT_FALSE(OpenedWithFullCheck()) << "after a full check the counts agree again";
  ChangeAsAnotherProgram(LogPath(), "DELETE FROM jobs WHERE id = 1");
  EXPECT_TRUE(OpenedWithFullCheck()) << "changes are counted again";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Changes,
    testing::Values(
        ChangeCase{"NoChange", [](JobLog&, const fs::path&) {}, false},
        ChangeCase{"ThisProgramsJobs",
                   [](JobLog& log, const fs::path&) {
                     // Every write here goes through this program's own JobLog: Confirm, Void,
                     // Reserve, MarkFailed, Add, a refused Reserve and a failed Confirm. None of
                     // them may call for a full check.
                     JobRecord written = Job("1011", "1020", 10);
                     EXPECT_FALSE(log.Confirm(2, written).has_value());
                     EXPECT_TRUE(log.Void(1, "scrapped").value());
                     const auto reserved = log.Reserve(Job("1021", "1030", 10), {}, false);
                     // MarkFailed gives no value on success.
                     EXPECT_FALSE(log.MarkFailed(reserved->id, "not written", kFailed));
                     EXPECT_TRUE(log.Add(Job("2000", "2000", 1)).ok());
                     // 2000 was just added, so this reservation is refused and names its holder.
                     EXPECT_FALSE(log.Reserve(Job("2000", "2000", 1), {}, false)->holders.empty());
                     EXPECT_TRUE(log.Confirm(99, written).has_value()) << "no such job";
                   },
                   false},
        ChangeCase{"AnotherProgramInsertedAJob",
                   [](JobLog&, const fs::path& path) {
                     // A job and its run are inserted through plain SQLite.
                     ChangeAsAnotherProgram(
                         path,
                         "INSERT INTO jobs (time, first_serial, last_serial, first_value,"
                         " last_value, plate_count, text_height, depth, safe_z, feed_rate,"
                         " orientation, z_direction, arc_codes, controller, output_path,"
                         " file_size, sha256, program_version, user_name, host_name)"
                         " VALUES ('t', '5', '5', 5, 5, 1, '', '', '', '', 1, '', '', '', '', 0,"
                         " '', '', '', '');"
                         "INSERT INTO serial_runs VALUES (last_insert_rowid(), 1, '5', '5')");
                   },
                   true},
        ChangeCase{"AnotherProgramRewroteARunAsItWas",
                   [](JobLog&, const fs::path& path) {
                     // Rewriting a run to its own value still counts as a change.
                     ChangeAsAnotherProgram(path, "UPDATE serial_runs SET length = length");
                   },
                   true},
        ChangeCase{"ARunsTriggerDropped",
                   [](JobLog&, const fs::path& path) {
                     // A dropped runs trigger must be noticed on the next open.
                     ChangeAsAnotherProgram(path, "DROP TRIGGER runs_deleted");
                   },
                   true},
        ChangeCase{"TheDatabaseFileWrittenOutsideTheLog",
                   [](JobLog&, const fs::path& path) {
                     // A tool's checkpoint writes the database file, as an editor would.
                     ChangeAsAnotherProgram(path, "PRAGMA wal_checkpoint(TRUNCATE)");
                   },
                   true},
        ChangeCase{"AnotherProgramUpdatedAJob",
                   [](JobLog&, const fs::path& path) {
                     // Job 2 is marked written by another program.
                     ChangeAsAnotherProgram(path, "UPDATE jobs SET state = 'written' WHERE id = 2");
                   },
                   true},
        ChangeCase{"AnotherProgramDeletedAJob",
                   [](JobLog&, const fs::path& path) {
                     ChangeAsAnotherProgram(path, "DELETE FROM jobs WHERE id = 2");
                   },
                   true},
        ChangeCase{"AnotherProgramAndThisOne",
                   [](JobLog& log, const fs::path& path) {
                     ChangeAsAnotherProgram(path, "DELETE FROM jobs WHERE id = 2");
                     // This program's add, made after another program's delete, must not hide that
                     // delete.
                     EXPECT_TRUE(log.Add(Job("2000", "2000", 1)).ok());
                   },
                   true},
        ChangeCase{"ATriggerDropped",
                   [](JobLog&, const fs::path& path) {
                     ChangeAsAnotherProgram(path, "DROP TRIGGER jobs_deleted");
                   },
                   true},
        ChangeCase{"ATriggerReplaced",
                   [](JobLog&, const fs::path& path) {
                     // A trigger replaced by one that does nothing must be noticed even though its
                     // name stays.
                     ChangeAsAnotherProgram(path,
                                            "DROP TRIGGER jobs_updated;"
                                            "CREATE TRIGGER jobs_updated AFTER UPDATE ON jobs"
                                            " BEGIN SELECT 1; END");
                   },
                   true},
        ChangeCase{"TheCountsDropped",
                   [](JobLog&, const fs::path& path) {
                     // Without the counts table, the next open must check in full.
                     ChangeAsAnotherProgram(path, "DROP TABLE job_changes");
                   },
                   true},
        ChangeCase{"TheCountsEmptied",
                   [](JobLog&, const fs::path& path) {
                     // Emptied counts must call for a full check too.
                     ChangeAsAnotherProgram(path, "DELETE FROM job_changes");
                   },
                   true}),
    [](const auto& row) { return std::string(row.param.name); });

// A change by another program that leaves the guard without a job's texts:
// found before the next job, whether it came before the log was opened or while
// it was open.
struct DamageCase {
  const char* name;
  const char* sql;
};

class GuardDamage : public JobLogTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(GuardDamage, IsFoundBeforeTheNextJob) {
  // Each pass starts from a new log. Damage made before the open must stop the open; damage made
  // while the log is open must stop the next reservation.
  for (const bool while_open : {false, true}) {
    SCOPED_TRACE(while_open ? "while open" : "before the open");
    // remove_all clears the log and its folder for each pass.
    fs::remove_all(LogPath().parent_path());
    {
      JobLog log = OpenLog();
      // Job 1 reserves 1..6.
      ASSERT_GT(log.Reserve(Job("1", "6", 6), {}, false)->id, 0);
    }
    if (while_open) {
      JobLog log = OpenLog();
      ChangeAsAnotherProgram(LogPath(), GetParam().sql);
      // 5..6 overlaps job 1. With its run damaged, the reservation must fail as Corrupt instead of
      // passing with no holder.
      const auto again = log.Reserve(Job("5", "6", 2), {}, false);
      ASSERT_FALSE(again.ok()) << "5 and 6 engraved again";
      EXPECT_EQ(again.error().problem, LogProblem::Corrupt) << again.error().detail;
    } else {
      ChangeAsAnotherProgram(LogPath(), GetParam().sql);
      const auto opened = JobLog::Open(LogPath(), Creation::IfMissing);
      ASSERT_FALSE(opened.ok());
      EXPECT_EQ(opened.error().problem, LogProblem::Corrupt) << opened.error().detail;
      // The detail names the job's own range, 1 to 6.
      EXPECT_NE(opened.error().detail.find("job 1 names 1 to 6"), std::string::npos)
          << opened.error().detail;
    }
  }
}

// Each damage leaves job 1 without a guarding run: the runs deleted, the last text cut to 4, the
// run moved to job 7, or the runs deleted after their counting trigger was dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuardDamage,
    testing::Values(DamageCase{"RunsDeleted", "DELETE FROM serial_runs WHERE job_id = 1"},
                    DamageCase{"ARunMadeShorter", "UPDATE serial_runs SET last_text = '4'"},
                    DamageCase{"ARunGivenToAnotherJob", "UPDATE serial_runs SET job_id = 7"},
                    DamageCase{"ARunWithoutItsCountingTrigger",
                               "DROP TRIGGER runs_deleted; DELETE FROM serial_runs"}),
    [](const auto& row) { return std::string(row.param.name); });

// The byte offset of text in the page of the runs' index, in the database file.
std::size_t InTheIndexPage(const fs::path& path, const std::string& text) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  std::int64_t page = 0;
  std::int64_t page_size = 0;
  if (sqlite3_prepare_v2(db,
                         "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM "
                         "sqlite_schema WHERE name = 'serial_runs_by_text'",
                         -1, &query, nullptr) == SQLITE_OK &&
      sqlite3_step(query) == SQLITE_ROW) {
    // rootpage is the index's first page, and pages are numbered from 1, so its bytes start at
    // (page - 1) * page_size.
    page = sqlite3_column_int64(query, 0);
    page_size = sqlite3_column_int64(query, 1);
  }
  sqlite3_finalize(query);
  sqlite3_close(db);
  const std::string bytes = Bytes(path);
  const std::size_t start = static_cast<std::size_t>((page - 1) * page_size);
  // The search starts at that page, and the text must be found within it.
  const std::size_t at = bytes.find(text, start);
  EXPECT_LT(at, start + static_cast<std::size_t>(page_size)) << "not in the index's page";
  return at;
}

TEST_F(JobLogTest, AKeyByteChangedInTheRunsIndexPageIsFoundBeforeTheNextJob) {
  {
    JobLog log = OpenLog();
    // Job 1 reserves 000001..000006.
    ASSERT_GT(log.Reserve(Job("000001", "000006", 6), {}, false)->id, 0);
  }
  // Every page into the database file, as a checkpoint puts them; the next open
  // checks the whole log once (a tool wrote the file) and keeps its stamp.
  ChangeAsAnotherProgram(LogPath(), "PRAGMA wal_checkpoint(TRUNCATE)");
  { (void)OpenLog(); }
  // The index entry of the run 000001..000006 made to read 000003: the guard's
  // look from 000005 up would pass it by.
  const std::size_t at = InTheIndexPage(LogPath(), "000006");
  {
    std::fstream file(LogPath(), std::ios::binary | std::ios::in | std::ios::out);
    // at + 5 is the last character of 000006, so the entry's last text now reads 000003.
    file.seekp(static_cast<std::streamoff>(at + 5));
    file.put('3');
  }
  // An open that may write must find the index disagreeing with its run and refuse the log with
  // Corrupt.
  const auto opened = JobLog::Open(LogPath(), Creation::IfMissing);
  ASSERT_FALSE(opened.ok()) << "000005 and 000006 engraved again";
  EXPECT_EQ(opened.error().problem, LogProblem::Corrupt) << opened.error().detail;
}

TEST_F(JobLogTest, ALogWithRunsOfSpacedTextsIsBroughtUpToDate) {
  {
    JobLog log = OpenLog();
    // A job whose texts contain a space.
    JobRecord spaced = Job("SN 000001", "SN 000006", 6);
    spaced.serial_format = "SN {N}";
    spaced.digits = 6;
    ASSERT_GT(log.Reserve(spaced, {}, false)->id, 0);
  }
  // As version 6 kept them: the texts with their spaces, the runs' changes not counted.
  KeepingTheFile(LogPath(),
                 "DROP TABLE listed_texts; DROP TABLE plate_voids; ALTER TABLE jobs DROP COLUMN "
                 "fixture; ALTER TABLE "
                 "jobs DROP COLUMN slots; ALTER TABLE jobs DROP COLUMN job_date; ALTER TABLE jobs "
                 "DROP COLUMN code_data; ALTER TABLE jobs DROP COLUMN code_module; ALTER TABLE "
                 "jobs DROP COLUMN code_tool; ALTER TABLE jobs DROP COLUMN marking_rules; "
                 "DROP TRIGGER runs_inserted; DROP TRIGGER runs_updated; DROP TRIGGER "
                 "runs_deleted; UPDATE serial_runs SET first_text = 'SN 000001', last_text = "
                 "'SN 000006', length = 9; PRAGMA user_version = 6");
  {
    auto reader = JobLog::Open(LogPath(), Creation::Never);
    ASSERT_TRUE(reader.ok()) << reader.error().detail;
    // The reading open, which leaves the log at version 6, still finds the job that holds
    // SN000004.
    EXPECT_EQ(reader->Holding("SN000004").value().size(), 1U) << "read as version 6";
  }
  // The writing open brings the runs up to date. SN000005 then meets the spaced job's run, so the
  // reservation returns one holder.
  JobLog log = OpenLog();
  JobRecord plain = Job("SN000005", "SN000005", 1);
  plain.serial_format = "SN{N}";
  plain.digits = 6;
  const auto again = log.Reserve(plain, {}, false);
  ASSERT_TRUE(again.ok()) << again.error().detail;
  EXPECT_EQ(again->holders.size(), 1U);
  EXPECT_EQ(log.Holding("SN000004").value().size(), 1U);
}

TEST_F(JobLogTest, EveryStateButFailedHoldsItsSerials) {
  JobLog log = OpenLog();
  // Each state, with whether a job in that state must still hold its serials.
  const std::pair<std::string_view, bool> states[] = {
      {kReserved, true}, {kWritten, true}, {kVoid, true}, {kFailed, false}};
  Serial first = 100;
  for (const auto& [state, holds] : states) {
    JobRecord record = Job(std::to_string(first), std::to_string(first + 9), 10);
    record.state = std::string(state);
    Log(log, record);
    // first + 5 lies inside the job just added.
    EXPECT_EQ(log.Overlapping(first + 5, first + 5).value().size(), holds ? 1U : 0U) << state;
    const auto again = log.Reserve(Job(std::to_string(first + 5), std::to_string(first + 5), 1),
                                   {}, false);
    ASSERT_TRUE(again.ok()) << again.error().detail;
    // Reserve refuses, with id 0, exactly where the state holds its serials.
    EXPECT_EQ(again->id == 0, holds) << state;
    // Jobs lie 100 apart, so no two of them overlap.
    first += 100;
  }
}

TEST_F(JobLogTest, AWriteThatWaitedLongerThanTheLimitIsRefusedAndChangesNothing) {
  constexpr auto kLimit = std::chrono::milliseconds(300);
  // The last argument is the longest a write waits for the lock.
  auto opened = JobLog::Open(LogPath(), Creation::IfMissing, {}, {}, kLimit);
  ASSERT_TRUE(opened.ok()) << opened.error().detail;
  JobLog& log = opened.value();
  Log(log, Job("1001", "1010", 10));
  ASSERT_GT(log.Reserve(Job("1011", "1020", 10), {}, false)->id, 0);
  const std::string before = Bytes(LogPath());
  const std::string before_wal = Bytes(LogPath().string() + "-wal");

  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open_v2(LogPath().c_str(), &holder, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock on this second connection and keeps it until the ROLLBACK
  // below.
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const JobRecord written = Job("1011", "1020", 10);
  // Each write's result is turned into an optional error, so all five are checked the same way.
  const std::pair<const char*, std::function<std::optional<LogError>()>> writes[] = {
      {"Reserve",
       [&] {
         auto done = log.Reserve(Job("2001", "2010", 10), {}, false);
         return done ? std::nullopt : std::optional(done.error());
       }},
      {"Confirm", [&] { return log.Confirm(2, written); }},
      {"MarkFailed", [&] { return log.MarkFailed(2, "not written", kFailed); }},
      {"Void",
       [&] {
         auto done = log.Void(1, "scrapped");
         return done ? std::nullopt : std::optional(done.error());
       }},
      {"Add",
       [&] {
         auto done = log.Add(Job("3001", "3001", 1));
         return done ? std::nullopt : std::optional(done.error());
       }},
  };
  for (const auto& [name, write] : writes) {
    const auto began = std::chrono::steady_clock::now();
    const std::optional<LogError> refused = write();
    const auto waited = std::chrono::steady_clock::now() - began;
    ASSERT_TRUE(refused.has_value()) << name << " was written past the lock";
    EXPECT_EQ(refused->problem, LogProblem::Busy) << name << ": " << refused->detail;
    EXPECT_NE(refused->detail.find("locked"), std::string::npos) << refused->detail;
    // Each write must wait at least the limit and give up within five seconds after it.
    EXPECT_GE(waited, kLimit) << name << " gave up before the limit";
    EXPECT_LT(waited, kLimit + std::chrono::seconds(5)) << name << " waited past the limit";
  }
  ASSERT_EQ(sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(holder);

  // No refused write may have changed the database file or the -wal file.
  EXPECT_TRUE(Bytes(LogPath()) == before && Bytes(LogPath().string() + "-wal") == before_wal)
      << "the log was changed";
  const auto all = log.All().value();
  ASSERT_EQ(all.size(), 2U);
  // Job 2 is still reserved, as the refused Confirm and MarkFailed left it.
  EXPECT_EQ(all[1].state, kReserved);
  // Once the lock is let go, the same reservation goes through.
  EXPECT_GT(log.Reserve(Job("2001", "2010", 10), {}, false)->id, 0) << "the lock let go";
}

}  // namespace
}  // namespace serial_engraver::joblog
