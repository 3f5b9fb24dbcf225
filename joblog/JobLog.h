// The job log: one SQLite database file that the window and any number of
// command-line processes add to at the same time. Write-ahead logging lets them
// read while one writes; every record is one transaction taken with the write
// lock up front, and a busy log is waited for rather than reported at once.
//
// A file that is not a job log, or a damaged one, is reported and left exactly as
// it is: it is never overwritten, repaired or made again.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "joblog/BusyWait.h"
#include "joblog/Connection.h"
#include "joblog/JobRecord.h"
#include "generator/JobLimits.h"
#include "joblog/LogError.h"
#include "joblog/Registry.h"
#include "joblog/RegistryCore.h"
#include "joblog/SqliteLink.h"

namespace serial_engraver::joblog {

// The SELECT of the runs of texts that may share a text with the run of length
// ?1 from ?2 to ?3, through the text index (a failed job holds none): for a look
// at its plan.
[[nodiscard]] std::string OverlappingSql();

// The most plates one logged job can hold: the overlap query looks this far below
// a range for the jobs that reach into it.
inline constexpr Serial kWidestJob = kMaxPlateCount;

class JobLog final : public RegistryCore {
 public:
  // Opens the log at path. An existing file is opened without the right to
  // create, and its header and pages are checked before anything is written; an
  // empty file or a database without the job table is not a job log and is left
  // alone, and so is a file with more than one name (a hard link). With
  // Creation::IfMissing the log is made ready for writing: made whole if missing
  // (its tables made beside it, then put in place), switched to write-ahead
  // logging, an older version of the tables brought up to date.
  // Creation::Existing does the same to a log that exists, and refuses a missing one.
  // Creation::Never is for reading: the file is opened read-only, a missing file
  // gives an empty log, and nothing is made, switched or brought up to date.
  // A log another process keeps locked is waited for, up to `wait_limit` (here
  // and in every later write); asking `stop` to stop ends the wait at once with
  // LogProblem::Cancelled. `waiting`, when given, is called once when a wait has
  // lasted a second.
  [[nodiscard]] static LogResult<JobLog> Open(const std::filesystem::path& path, Creation creation,
                                              std::stop_token stop = {},
                                              std::function<void()> waiting = {},
                                              std::chrono::milliseconds wait_limit = kBusyTimeout);

  // Adds one record as it is (its state too) in one transaction, on the disk when
  // it returns; gives its id. Only for a log opened with Creation::IfMissing. For
  // tests and tools: a job is added through Reserve.
  [[nodiscard]] LogResult<std::int64_t> Add(const JobRecord& record);

  // Takes the serials (Registry::Reserve) holding the file's write lock from the
  // check to the record.
  [[nodiscard]] LogResult<Reservation> Reserve(const JobRecord& record,
                                               const std::vector<std::int64_t>& accepted,
                                               bool accept_all) override;

  // The jobs that engraved a text of the numbers first..last engraved alone
  // ("{N}", not padded), oldest first.
  [[nodiscard]] LogResult<std::vector<JobRecord>> Overlapping(Serial first, Serial last) const;

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

  [[nodiscard]] bool created() const override { return created_; }
  [[nodiscard]] bool exists() const override { return db_ != nullptr; }

  // Later waits for the locked log end when `stop` is asked to stop.
  void StopWaitingOn(std::stop_token stop) override { wait_->StopOn(std::move(stop)); }

 protected:
  [[nodiscard]] GuardConnection* Link() const override { return link_.get(); }
  [[nodiscard]] const SqlDialect& Dialect() const override { return kFileDialect; }
  [[nodiscard]] const GuardLayout& Layout() const override { return layout_; }
  // In a write transaction of its own; counted as this program's change.
  [[nodiscard]] LogResult<std::int64_t> AddAlone(const std::string& sql,
                                                 const std::vector<SqlValue>& values) override;
  [[nodiscard]] LogResult<std::int64_t> ChangeAlone(const std::string& sql,
                                                    const std::vector<SqlValue>& values) override;
  [[nodiscard]] LogError Explain(LogError error) const override {
    return wait_->Explain(std::move(error));
  }

 private:
  // version: of the tables as they are read.
  JobLog(std::filesystem::path path, Connection db, bool writable, std::shared_ptr<BusyWait> wait,
         int version);
  [[nodiscard]] static LogResult<JobLog> OpenWaiting(const std::filesystem::path& path,
                                                     Creation creation,
                                                     const std::shared_ptr<BusyWait>& wait);
  // Runs body in one transaction that holds the write lock from the start, and
  // commits it; a failure of body or of the commit rolls it all back.
  template <typename T>
  [[nodiscard]] LogResult<T> Write(const std::function<LogResult<T>()>& body);
  // Copies the write-ahead file into the database file once it has grown large,
  // and keeps the file's new stamp (joblog/LogChecks.h).
  void CheckpointWhenDue();
  // Under the write lock, before serials are taken: when the guard's data was
  // changed other than by this program since it was last seen, the whole log is
  // checked now, and damage refuses the job.
  [[nodiscard]] std::optional<LogError> CheckBeforeTaking();
  // Inserts one record inside the transaction that Write holds, and counts it
  // and its runs as this program's changes; gives its id.
  [[nodiscard]] LogResult<std::int64_t> Insert(const JobRecord& record);

  std::filesystem::path path_;
  std::shared_ptr<BusyWait> wait_;  // the connection's busy handler: outlives it
  std::shared_ptr<int> wal_pages_;  // the connection's write-ahead file size, from its hook
  Connection db_;  // null for a missing or empty log opened with Creation::Never
  std::unique_ptr<SqliteLink> link_;  // on db_; null with it
  bool writable_ = false;
  bool created_ = false;
  GuardLayout layout_;  // of the tables as read
};

}  // namespace serial_engraver::joblog
