// The registry's guard, written once for every kind of log: the jobs that hold
// serials, the candidates the runs' index finds and the exact check of their
// texts, the jobs holding one text, the next serial, the state changes, the row
// reader and the insert of a job with its runs. A back end (a file log, a
// server registry) gives its connection and how its tables read, and keeps its
// transactions, durability, locking and migration.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "joblog/GuardConnection.h"
#include "joblog/GuardQueries.h"
#include "joblog/JobRecord.h"
#include "joblog/LogError.h"
#include "joblog/Registry.h"

namespace serial_engraver::joblog {

// How a log's job table reads for the guard. A log of an older version, read as
// it is, gives the expressions its missing columns read as.
struct GuardLayout {
  std::string columns = JobColumnList();  // every column, in JobColumns' order
  std::string format_column = "serial_format";
  std::string digits_column = "digits";
  bool has_states = true;     // false: every job was written
  bool compared_runs = true;  // false: runs kept with their spaces, or none
  bool has_plate_voids = true;  // false: no plate was ever void on its own
  bool has_listed_texts = true;  // false: listed jobs' texts kept only as runs
};

// The values of record's inserted columns, in the table's order, then its range
// as numbers (first_value, last_value; NULL for a job without plates).
[[nodiscard]] std::vector<SqlValue> InsertedValues(const JobRecord& record);

// The insert's columns for InsertedValues; a back end adds its own after them.
[[nodiscard]] InsertColumns JobInsertColumns(const SqlDialect& dialect);

// The full check of the runs: every job's runs of texts, as the log keeps them,
// are the runs of its texts. `columns` reads the job table (GuardLayout).
[[nodiscard]] std::optional<LogError> CheckEveryJobsRuns(GuardConnection& connection,
                                                         const std::string& columns);

class RegistryCore : public Registry {
 public:
  [[nodiscard]] std::optional<LogError> Confirm(std::int64_t id, const JobRecord& written) final;
  [[nodiscard]] std::optional<LogError> MarkFailed(std::int64_t id, const std::string& reason,
                                                   std::string_view state) final;
  [[nodiscard]] LogResult<bool> Void(std::int64_t id, const std::string& reason) final;
  [[nodiscard]] LogResult<PlateVoidAnswer> VoidPlates(std::int64_t id,
                                                      const std::vector<std::int64_t>& plates,
                                                      const std::string& reason) final;
  [[nodiscard]] LogResult<std::vector<PlateVoid>> VoidedPlates(
      std::optional<std::int64_t> id) const final;
  [[nodiscard]] LogResult<bool> Release(std::int64_t id, const std::string& reason) final;
  [[nodiscard]] LogResult<std::optional<std::string>> StateOf(std::int64_t id) const final;
  [[nodiscard]] std::optional<LogError> ForEachRecord(
      const std::function<void(const JobRecord&)>& each) const final;
  [[nodiscard]] LogResult<std::vector<JobRecord>> All() const final;
  [[nodiscard]] LogResult<std::vector<JobRecord>> Sharing(const JobRecord& record) const final;
  [[nodiscard]] LogResult<std::vector<JobRecord>> Holding(std::string_view text) const final;
  [[nodiscard]] LogResult<std::optional<Serial>> NextSerial(const SerialTexts& texts) const final;
  [[nodiscard]] LogResult<std::vector<std::string>> ListedTexts(std::int64_t id) const final;

 protected:
  RegistryCore() = default;
  RegistryCore(const RegistryCore&) = default;
  RegistryCore(RegistryCore&&) = default;
  RegistryCore& operator=(const RegistryCore&) = default;
  RegistryCore& operator=(RegistryCore&&) = default;

  // The log's connection; nothing for a log that does not exist, which reads as
  // empty.
  [[nodiscard]] virtual GuardConnection* Link() const = 0;
  [[nodiscard]] virtual const SqlDialect& Dialect() const = 0;
  [[nodiscard]] virtual const GuardLayout& Layout() const = 0;
  // Runs one state change (an UPDATE of one job) in a transaction of its own
  // and keeps it; gives the rows it changed.
  [[nodiscard]] virtual LogResult<std::int64_t> ChangeAlone(
      const std::string& sql, const std::vector<SqlValue>& values) = 0;
  // Adds rows that are not the guard's data (plates made void) in one statement,
  // in a transaction of its own, and keeps them; gives the rows it added.
  [[nodiscard]] virtual LogResult<std::int64_t> AddAlone(const std::string& sql,
                                                         const std::vector<SqlValue>& values) = 0;
  // A failure as the operator is told it (a file log names a long wait).
  [[nodiscard]] virtual LogError Explain(LogError error) const { return error; }

  // Inside a back end's transaction that keeps other writers out. The jobs that
  // hold a text of record and are not among `accepted`, oldest first.
  [[nodiscard]] LogResult<std::vector<JobRecord>> UnacceptedHolders(
      const JobRecord& record, const std::vector<std::int64_t>& accepted) const;
  // Adds record and its runs of texts: insert_sql is JobInsertColumns with the
  // back end's own columns, ending in "RETURNING id", and values are
  // InsertedValues(record) followed by its own. Gives the new id and the rows added.
  struct Inserted {
    std::int64_t id = 0;
    std::int64_t rows = 0;  // the job and each of its runs
  };
  [[nodiscard]] LogResult<Inserted> InsertJob(const std::string& insert_sql,
                                              const std::vector<SqlValue>& values,
                                              const JobRecord& record);
  [[nodiscard]] LogResult<std::vector<JobRecord>> SharingNow(const JobRecord& record) const;
  // The jobs that meet condition (with values as its parameters), oldest first.
  [[nodiscard]] LogResult<std::vector<JobRecord>> JobsWhere(
      const std::string& condition, const std::vector<SqlValue>& values) const;

 private:
  // The jobs, oldest first, with a run of texts that may share a text with one
  // of runs; each job's runs and range are checked against its texts.
  [[nodiscard]] LogResult<std::vector<JobRecord>> Candidates(
      const std::vector<TextRun>& runs) const;
  [[nodiscard]] LogResult<std::vector<JobRecord>> EveryHoldingJob() const;
  // A listed job's texts as the log keeps them engraved, in plate order; none
  // when it does not keep them so.
  [[nodiscard]] LogResult<std::vector<std::string>> TextsAsEngraved(std::int64_t id) const;
  // The jobs a query for Layout().columns plus first_value, last_value gives,
  // each with its range checked against its texts.
  [[nodiscard]] LogResult<std::vector<JobRecord>> CheckedJobs(const std::string& condition) const;
  [[nodiscard]] LogResult<std::optional<Serial>> NextSerialNow(const SerialTexts& texts) const;
  // One state change; false when the log has no such job in a state it is for.
  // The refusal of plates of job (read now), or None when all may be made void.
  [[nodiscard]] LogResult<PlateVoidAnswer> CheckPlates(
      std::int64_t id, const std::vector<std::int64_t>& plates) const;
  [[nodiscard]] LogResult<bool> ChangeState(const std::string& sql,
                                            const std::vector<SqlValue>& values);
  [[nodiscard]] std::optional<LogError> ChangeExisting(std::int64_t id, const std::string& sql,
                                                       const std::vector<SqlValue>& values);
};

}  // namespace serial_engraver::joblog
