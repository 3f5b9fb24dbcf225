// The serial registry: where jobs are recorded and serials taken, either a job
// log file on this computer (JobLog, SQLite) or a registry on a PostgreSQL
// server shared by a shop's stations (ServerJobLog). The job pipeline, the
// command line and the window use it through this interface only, and never
// know which they have.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "serial/SerialTexts.h"
#include "joblog/JobRecord.h"
#include "joblog/LogError.h"

namespace serial_engraver::joblog {

// Whether opening a registry may make it, and whether it is opened for writing.
// A log is made only where the operator asked for one: a log named on purpose
// that is not there is more likely a typo or the wrong database than a new log,
// and a new log knows none of the serials engraved before.
enum class Creation {
  // For writing; a log that does not exist (a missing file, made with its
  // folders, or a server database without the registry's tables) is made.
  IfMissing,
  // For writing, a log that exists: a missing one is refused
  // (LogProblem::Missing) and nothing is made.
  Existing,
  // For reading: nothing is made, switched or brought up to date; a log that
  // does not exist reads as empty, and exists() tells.
  Never,
};

// A plate of a job made void on its own (scrapped while the rest of its job
// was kept): its text stays taken, as a void job's.
struct PlateVoid {
  std::int64_t job = 0;
  std::int64_t plate = 0;  // 1 for the job's first
  std::string reason;
  std::string time;  // UTC, ISO 8601
};

// Why plates of a job were not made void; None when they were.
enum class PlateVoidRefusal {
  None,
  NoSuchJob,         // the log has no such job
  JobNotWritten,     // the job is `state` (void, failed or released), not written or reserved
  PlateOutside,      // `plate` is no plate of the job: it has `plate_count`
  PlateVoidAlready,  // `plate` was made void before
};

struct PlateVoidAnswer {
  PlateVoidRefusal refusal = PlateVoidRefusal::None;
  std::string state;  // the job's state
  std::int64_t plate = 0;
  std::int64_t plate_count = 0;
};

class Registry {
 public:
  virtual ~Registry() = default;

  // Takes the record's serials for a job about to be written: in one
  // transaction that no other station's reservation can interleave with, the
  // logged jobs that share a text with it are read again, and unless each is one
  // the caller accepts (`accepted`, or any with `accept_all`), nothing is added
  // and they come back as `holders`. Otherwise the record is added as reserved
  // and its id comes back.
  struct Reservation {
    std::int64_t id = 0;             // 0 when holders is not empty
    std::vector<JobRecord> holders;  // the jobs that hold serials, oldest first
  };
  [[nodiscard]] virtual LogResult<Reservation> Reserve(const JobRecord& record,
                                                       const std::vector<std::int64_t>& accepted,
                                                       bool accept_all) = 0;

  // Completes a reserved job as written: its time, output, size and digest from
  // `written`. Kept (on the disk, or committed on the server) when it returns.
  [[nodiscard]] virtual std::optional<LogError> Confirm(std::int64_t id,
                                                        const JobRecord& written) = 0;

  // Gives a reserved job the reason its program was not written, and its state:
  // kFailed frees its serials again; kReserved keeps them taken (the program may
  // have reached a machine in part).
  [[nodiscard]] virtual std::optional<LogError> MarkFailed(std::int64_t id,
                                                           const std::string& reason,
                                                           std::string_view state) = 0;

  // Marks a written or reserved job void (its plates scrapped), with the reason:
  // it stays in the log and its serials stay taken. False when the log has no
  // such job, or it is failed or void already.
  [[nodiscard]] virtual LogResult<bool> Void(std::int64_t id, const std::string& reason) = 0;

  // Marks plates (1 for the job's first) of a written or reserved job void, with
  // the reason: all of them or, with a refusal naming the first plate refused,
  // none. The rest of the job stays as it is, and every text stays taken.
  [[nodiscard]] virtual LogResult<PlateVoidAnswer> VoidPlates(
      std::int64_t id, const std::vector<std::int64_t>& plates, const std::string& reason) = 0;

  // The plates made void on their own, by job and plate: of job `id`, or of
  // every job without one.
  [[nodiscard]] virtual LogResult<std::vector<PlateVoid>> VoidedPlates(
      std::optional<std::int64_t> id) const = 0;

  // Marks a reserved or failed job released, with the reason: the operator
  // confirms its program was never cut, so its serials are free again. The job
  // stays in the log. False when the log has no such job in either state.
  [[nodiscard]] virtual LogResult<bool> Release(std::int64_t id, const std::string& reason) = 0;

  // The state of job id ("written", "void", ...); nothing when the log has no such job.
  [[nodiscard]] virtual LogResult<std::optional<std::string>> StateOf(std::int64_t id) const = 0;

  // Calls each for every record, oldest first, a page of rows in memory at a
  // time; a listed job comes with its texts (ListedTexts).
  [[nodiscard]] virtual std::optional<LogError> ForEachRecord(
      const std::function<void(const JobRecord&)>& each) const = 0;

  // Every record, oldest first.
  [[nodiscard]] virtual LogResult<std::vector<JobRecord>> All() const = 0;

  // The jobs that engraved at least one text that record engraves (its format,
  // width and range), oldest first, texts compared without their spaces
  // (ComparedText). A failed or released job holds none.
  [[nodiscard]] virtual LogResult<std::vector<JobRecord>> Sharing(const JobRecord& record) const = 0;

  // The jobs that engraved text, as typed ("SN-000123"), oldest first. Texts
  // are read as a person reads them: "SN 000123" finds a job of "SN{N}" too.
  [[nodiscard]] virtual LogResult<std::vector<JobRecord>> Holding(std::string_view text) const = 0;

  // The texts a listed job (JobRecord::IsListed) engraved, as engraved and in its
  // plates' order; for a listed job logged before the log kept them so, its texts
  // as compared (spaces aside), in no particular order. None for a job that is
  // not listed.
  [[nodiscard]] virtual LogResult<std::vector<std::string>> ListedTexts(std::int64_t id) const = 0;

  // The number to start from for a job of `texts` (its format, dates resolved,
  // and width): the first number after the newest job of that same format and
  // width whose text no logged job holds, whatever their formats; a failed job
  // holds none. Nothing when no job of that format and width holds a text yet, or
  // when the number would no longer fit.
  [[nodiscard]] virtual LogResult<std::optional<Serial>> NextSerial(
      const SerialTexts& texts) const = 0;

  // True when this opening made the log (a file that did not exist, or the
  // registry's tables on a server).
  [[nodiscard]] virtual bool created() const = 0;

  // False for a log opened for reading that does not exist (no file, or no
  // registry tables on the server): it reads as empty.
  [[nodiscard]] virtual bool exists() const = 0;

  // Later waits for a busy log end when `stop` is asked to stop.
  virtual void StopWaitingOn(std::stop_token stop) = 0;
};

}  // namespace serial_engraver::joblog
