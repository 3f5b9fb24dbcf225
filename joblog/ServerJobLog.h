// The serial registry on a PostgreSQL server, shared by every station of a
// shop: the same records, states and guard on engraved texts as the job log
// file. Serials are taken one station at a time (a lock the server holds for the
// reservation's transaction), and the server refuses by itself a second claim
// on the same counter values of the same serial format (an exclusion
// constraint), whatever a program does.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

#include "joblog/BusyWait.h"
#include "joblog/LogImport.h"
#include "joblog/Registry.h"
#include "joblog/RegistryCore.h"
#include "joblog/ServerConnection.h"
#include "joblog/ServerLink.h"

namespace serial_engraver::joblog {

class ServerJobLog final : public RegistryCore {
 public:
  // Connects to the server the URI names. With Creation::IfMissing the tables
  // are made (in a database that holds no other tables) or brought up to date;
  // Creation::Existing brings them up to date and refuses a database without
  // them; with Creation::Never nothing is made and a database without them reads
  // as an empty log.
  // A registry another station holds locked (its lock for taking serials) is
  // waited for as a file log is: up to wait_limit, `waiting` called once when
  // a wait has lasted a second, and asking `stop` to stop ends it at once.
  [[nodiscard]] static LogResult<ServerJobLog> Open(
      const std::string& uri, Creation creation, std::stop_token stop = {},
      std::function<void()> waiting = {}, std::chrono::milliseconds wait_limit = kBusyTimeout);

  // Takes the serials (Registry::Reserve) under the registry's lock, in one
  // transaction from the check to the record.
  [[nodiscard]] LogResult<Reservation> Reserve(const JobRecord& record,
                                               const std::vector<std::int64_t>& accepted,
                                               bool accept_all) override;
  [[nodiscard]] bool created() const override { return created_; }
  [[nodiscard]] bool exists() const override { return has_tables_; }
  void StopWaitingOn(std::stop_token stop) override { stop_ = std::move(stop); }

  // Copies a station's jobs (file_jobs, oldest first, with their file numbers)
  // into the registry: all of them or none. The clashes are looked for first
  // without the registry's lock; the lock is held only for the final check (the
  // jobs recorded since) and the writes. Each job keeps its record (state,
  // reason, time, user, host) and gets a registry number. A job an earlier
  // import copied (the same station and number) is not copied again: its copy
  // follows the state it moved on to at the station (reserved to written, failed
  // or void; written to void), and is otherwise left as it was. A
  // job whose texts a registry job or an earlier job of the file engraved is a
  // clash: with any clash nothing is copied, unless allow_repeat, when they are
  // copied as agreed repeats (claiming no counter values). A failed job holds no
  // texts, so it never clashes.
  // The plates made void on their own at the station (`voided`, by the file's job
  // numbers) are made void in the copies too, each once.
  [[nodiscard]] LogResult<ImportReport> Import(const std::vector<JobRecord>& file_jobs,
                                               bool allow_repeat,
                                               const std::vector<PlateVoid>& voided = {});

  // The server as messages name it: "user@host:port/database", no password.
  [[nodiscard]] const std::string& server() const { return server_->server(); }

 protected:
  [[nodiscard]] GuardConnection* Link() const override {
    return has_tables_ ? link_.get() : nullptr;
  }
  [[nodiscard]] const SqlDialect& Dialect() const override { return kServerDialect; }
  [[nodiscard]] const GuardLayout& Layout() const override { return layout_; }
  // Committed at once: one statement needs no transaction of its own.
  [[nodiscard]] LogResult<std::int64_t> AddAlone(const std::string& sql,
                                                 const std::vector<SqlValue>& values) override;
  [[nodiscard]] LogResult<std::int64_t> ChangeAlone(const std::string& sql,
                                                    const std::vector<SqlValue>& values) override;

 private:
  ServerJobLog(std::unique_ptr<ServerConnection> server, bool has_tables);
  // Adds record with its runs of texts, inside the caller's transaction; gives its id.
  // given_id: a row of a plan that is rolled back, numbered apart from the registry's.
  [[nodiscard]] LogResult<std::int64_t> InsertRecord(
      const JobRecord& record, bool claims, const std::optional<std::string>& source,
      std::optional<std::int64_t> given_id = std::nullopt);
  // Under the registry's lock, before serials are taken: when the server has
  // recorded changes of the guard's data since the last check, every job's runs
  // are checked now, and damage refuses the job.
  [[nodiscard]] std::optional<LogError> CheckBeforeTaking();
  // What an import will do with each job of the file, found without the lock.
  struct PlannedJob {
    std::optional<JobRecord> copy;  // the registry's copy, when copied before
    ImportClash clash;              // the holders of its texts, as found then
  };
  struct ImportPlan {
    std::vector<PlannedJob> jobs;  // in the file's order
    std::int64_t newest_seen = 0;  // the newest registry job when the plan was made
  };
  // The registry's copy of a station's job (by its station and number), or
  // nothing; a copy that engraves other texts means another file: refused.
  [[nodiscard]] LogResult<std::optional<JobRecord>> CopyOf(const JobRecord& file_job) const;
  [[nodiscard]] LogResult<ImportPlan> PlanImport(const std::vector<JobRecord>& file_jobs);
  [[nodiscard]] LogResult<ImportReport> ImportNow(const std::vector<JobRecord>& file_jobs,
                                                  ImportPlan plan, bool allow_repeat);
  // Makes the station's void plates void in the copies the report names.
  [[nodiscard]] std::optional<LogError> CarryVoidPlates(const ImportReport& report,
                                                        const std::vector<PlateVoid>& voided);
  [[nodiscard]] LogResult<ImportedJob> WriteImported(const JobRecord& file_job,
                                                     const PlannedJob& planned);
  [[nodiscard]] LogResult<Reservation> ReserveNow(const JobRecord& record,
                                                  const std::vector<std::int64_t>& accepted,
                                                  bool accept_all);

  [[nodiscard]] static LogResult<ServerJobLog> OpenNow(const std::string& uri, Creation creation);
  // Takes the registry's lock for the current transaction, waiting for another
  // station's as a file log waits (Busy after wait_limit_, Cancelled on stop_).
  [[nodiscard]] std::optional<LogError> TakeLock();

  std::unique_ptr<ServerConnection> server_;
  std::unique_ptr<ServerLink> link_;  // on server_
  bool has_tables_ = false;
  bool created_ = false;
  GuardLayout layout_;  // compared_runs false: read as a version whose runs kept their spaces
  std::stop_token stop_;
  std::function<void()> waiting_;
  std::chrono::milliseconds wait_limit_ = kBusyTimeout;
};

}  // namespace serial_engraver::joblog
