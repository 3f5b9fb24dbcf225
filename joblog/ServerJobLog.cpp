#include "joblog/ServerJobLog.h"

#include <map>
#include <thread>

#include "joblog/GuardAnswer.h"
#include "joblog/GuardQueries.h"
#include "joblog/JobDescription.h"
#include "joblog/ServerSchema.h"

namespace serial_engraver::joblog {
namespace {

// The INSERT of one record: InsertedValues as $1 onwards, then the claim and
// where a copied job came from; gives the new id. With given_id, the id is the
// last value, given rather than drawn from the identity (which a rolled-back
// row would use up).
std::string InsertStatement(bool given_id = false) {
  InsertColumns columns = JobInsertColumns(kServerDialect);
  columns.Add("claim_format");
  const int claim = columns.Parameters() + 1;
  columns.AddExpression("claim_counters", "int8range(" + Parameter(kServerDialect, claim) +
                                              "::bigint, " + Parameter(kServerDialect, claim + 1) +
                                              "::bigint, '[]')",
                        2);
  columns.Add("imported_from");
  if (given_id) {
    columns.Add("id");
  }
  return "INSERT INTO serial_engraver.jobs (" + columns.Names() + ") " +
         (given_id ? "OVERRIDING SYSTEM VALUE " : "") + "VALUES (" + columns.Values() +
         ") RETURNING id";
}

// The record's values in InsertStatement's order. A job that claims its serials
// gives its format and width as the claim's name.
std::vector<SqlValue> ServerValues(const JobRecord& record, bool claims,
                                   const std::optional<std::string>& source) {
  std::vector<SqlValue> values = InsertedValues(record);
  const bool has_range = record.plate_count > 0 && record.FirstValue() && record.LastValue();
  // A released job holds no serials: it claims none (a failed one's claim is
  // passed over by the constraint itself).
  const bool claimed = claims && has_range && record.state != kReleased;
  values.push_back(SqlValue::TextOrNull(
      claimed ? std::optional(record.serial_format + " " + std::to_string(record.digits))
              : std::nullopt));
  values.push_back(SqlValue::NumberOrNull(claimed ? record.FirstValue() : std::nullopt));
  values.push_back(SqlValue::NumberOrNull(claimed ? record.LastValue() : std::nullopt));
  values.push_back(SqlValue::TextOrNull(source));
  return values;
}

}  // namespace

ServerJobLog::ServerJobLog(std::unique_ptr<ServerConnection> server, bool has_tables)
    : server_(std::move(server)),
      link_(std::make_unique<ServerLink>(*server_)),
      has_tables_(has_tables) {}

LogResult<ServerJobLog> ServerJobLog::Open(const std::string& uri, Creation creation,
                                           std::stop_token stop, std::function<void()> waiting,
                                           std::chrono::milliseconds wait_limit) {
  auto opened = OpenNow(uri, creation);
  if (opened) {
    opened->stop_ = std::move(stop);
    opened->waiting_ = std::move(waiting);
    opened->wait_limit_ = wait_limit;
  }
  return opened;
}

std::optional<LogError> ServerJobLog::TakeLock() {
  const auto began = std::chrono::steady_clock::now();
  bool noticed = false;
  while (true) {
    auto taken = server_->Run(kTryRegistryLock);
    if (auto* failure = std::get_if<ServerFailure>(&taken)) {
      return NamedFor(failure->error, server_->server());
    }
    if (std::get<ServerRows>(taken).Text(0, 0) == "t") {
      return std::nullopt;
    }
    if (stop_.stop_requested()) {
      return LogError{LogProblem::Cancelled, server_->server()};
    }
    const auto waited = std::chrono::steady_clock::now() - began;
    if (waited >= wait_limit_) {
      return LogError{LogProblem::Busy,
                      server_->server() + ": another station held the registry's lock for " +
                          std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                             wait_limit_).count()) +
                          " s"};
    }
    if (!noticed && waited >= kWaitNotice && waiting_) {
      noticed = true;
      waiting_();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

LogResult<ServerJobLog> ServerJobLog::OpenNow(const std::string& uri, Creation creation) {
  auto connected = ServerConnection::Connect(uri);
  if (!connected) {
    return connected.error();
  }
  auto server = std::make_unique<ServerConnection>(std::move(connected.value()));
  if (creation != Creation::Never) {
    auto made = MigrateServer(*server, creation == Creation::IfMissing);
    if (!made) {
      return made.error();
    }
    ServerJobLog log(std::move(server), true);
    log.created_ = made.value();
    return log;
  }
  auto version = ServerSchemaVersionOf(*server);
  if (!version) {
    return NamedFor(version.error(), server->server());
  }
  if (version.value() > kServerSchemaVersion) {
    return LogError{LogProblem::NewerVersion,
                    server->server() + ": registry version " + std::to_string(version.value()) +
                        ", this program knows up to " + std::to_string(kServerSchemaVersion)};
  }
  const bool has_tables = version.value() > 0;
  ServerJobLog log(std::move(server), has_tables);
  log.layout_.compared_runs = version.value() >= kComparedRunsVersion;
  const bool setup_recorded = version.value() >= kServerSetupRecordedVersion;
  log.layout_.columns = JobColumnList(setup_recorded);
  log.layout_.has_plate_voids = setup_recorded;
  log.layout_.has_listed_texts = version.value() >= kServerListedTextsVersion;
  return log;
}

LogResult<Registry::Reservation> ServerJobLog::Reserve(const JobRecord& record,
                                                       const std::vector<std::int64_t>& accepted,
                                                       bool accept_all) {
  auto reserved = ReserveNow(record, accepted, accept_all);
  if (reserved || reserved.error().detail != kExclusionViolation) {
    return reserved;
  }
  // The server refused a second claim that the check did not see (a station
  // that did not take the lock): its holders, read now, are the answer.
  auto holders = UnacceptedHolders(record, accepted);
  if (!holders) {
    return Explain(holders.error());
  }
  Reservation refused;
  refused.holders = std::move(holders.value());
  if (refused.holders.empty()) {
    return LogError{LogProblem::Failed,
                    server_->server() + ": the server refused the job's serials as taken"};
  }
  return refused;
}

std::optional<LogError> ServerJobLog::CheckBeforeTaking() {
  ServerConnection& server = *server_;
  auto counts = server.Run(
      "SELECT (SELECT coalesce(max(id), 0) FROM serial_engraver.registry_changes), "
      "(SELECT coalesce(max(changes_seen), 0) FROM serial_engraver.registry_checks)");
  if (auto* failure = std::get_if<ServerFailure>(&counts)) {
    return NamedFor(failure->error, server.server());
  }
  const auto& read = std::get<ServerRows>(counts);
  const std::int64_t recorded = read.Int(0, 0);
  if (recorded <= read.Int(0, 1)) {
    return std::nullopt;
  }
  if (auto damaged = CheckEveryJobsRuns(*link_, JobColumnList())) {
    return damaged;
  }
  auto kept = server.Run("INSERT INTO serial_engraver.registry_checks (changes_seen) VALUES ($1)",
                         {std::to_string(recorded)});
  if (auto* failure = std::get_if<ServerFailure>(&kept)) {
    return NamedFor(failure->error, server.server());
  }
  return std::nullopt;
}

LogResult<Registry::Reservation> ServerJobLog::ReserveNow(const JobRecord& record,
                                                          const std::vector<std::int64_t>& accepted,
                                                          bool accept_all) {
  ServerConnection& server = *server_;
  // Taken back whole on any failure; a second claim the server refused is told
  // apart (Reserve answers it with its holders).
  const auto fail = [&server](LogError error, std::string_view sqlstate = {}) {
    (void)server.Execute("ROLLBACK");
    if (sqlstate == kExclusionViolation) {
      return LogResult<Reservation>(LogError{LogProblem::Failed, std::string(kExclusionViolation)});
    }
    return LogResult<Reservation>(std::move(error));
  };
  // One station at a time from the check to the record (one round trip).
  if (auto failed = server.Execute("BEGIN")) {
    return NamedFor(failed->error, server.server());
  }
  if (auto busy = TakeLock()) {
    return fail(*busy);
  }
  if (auto damaged = CheckBeforeTaking()) {
    return fail(*damaged);
  }
  Reservation reservation;
  if (!accept_all && record.plate_count > 0) {
    auto holders = UnacceptedHolders(record, accepted);
    if (!holders || !holders.value().empty()) {
      (void)server.Execute("ROLLBACK");
      if (!holders) {
        return holders.error();
      }
      reservation.holders = std::move(holders.value());
      return reservation;
    }
  }
  JobRecord reserved = record;
  reserved.state = std::string(kReserved);
  // A job that engraves serials again, as agreed, claims none: they are claimed already.
  const bool claims = !accept_all && accepted.empty();
  auto inserted = InsertRecord(reserved, claims, std::nullopt);
  if (!inserted) {
    return fail(inserted.error(), link_->FailedState());
  }
  reservation.id = inserted.value();
  if (auto failed = server.Execute("COMMIT")) {
    return fail(NamedFor(failed->error, server.server()), failed->sqlstate);
  }
  return reservation;
}

LogResult<std::int64_t> ServerJobLog::InsertRecord(const JobRecord& record, bool claims,
                                                   const std::optional<std::string>& source,
                                                   std::optional<std::int64_t> given_id) {
  static const std::string kInsert = InsertStatement();
  static const std::string kInsertGivenId = InsertStatement(true);
  std::vector<SqlValue> values = ServerValues(record, claims, source);
  if (given_id) {
    values.emplace_back(*given_id);
  }
  auto inserted = InsertJob(given_id ? kInsertGivenId : kInsert, values, record);
  if (!inserted) {
    return inserted.error();
  }
  return inserted.value().id;
}

namespace {

// The state a station's job moved on to since it was copied, when the registry's
// copy may follow it (reserved to written, failed, void or released; written to
// void; failed to released);
// nothing when the copy stays as it is.
std::optional<std::string_view> StateToCarry(std::string_view registry, std::string_view file) {
  if (registry == file) {
    return std::nullopt;
  }
  if (registry == kReserved || (registry == kWritten && file == kVoid)) {
    return file == kWritten || file == kFailed || file == kVoid || file == kReleased
               ? std::optional(file)
               : std::nullopt;
  }
  if (registry == kFailed && file == kReleased) {
    return file;
  }
  return std::nullopt;
}

// True when the registry's copy is a copy of this file job: what a job engraves
// never changes once it is recorded.
bool SameEngraving(const JobRecord& copy, const JobRecord& file_job) {
  return copy.first_serial == file_job.first_serial && copy.last_serial == file_job.last_serial &&
         copy.plate_count == file_job.plate_count &&
         copy.serial_format == file_job.serial_format && copy.digits == file_job.digits;
}

}  // namespace

LogResult<ImportReport> ServerJobLog::Import(const std::vector<JobRecord>& file_jobs,
                                             bool allow_repeat,
                                             const std::vector<PlateVoid>& voided) {
  // The long part without the lock, in a transaction that changes nothing
  // (rolled back): which jobs were copied before, and which clash.
  if (auto failed = server_->Execute("BEGIN")) {
    return NamedFor(failed->error, server_->server());
  }
  auto plan = PlanImport(file_jobs);
  (void)server_->Execute("ROLLBACK");
  if (!plan) {
    return plan.error();
  }
  // Then, under the registry's lock, only the final check and the writes.
  if (auto failed = server_->Execute("BEGIN")) {
    return NamedFor(failed->error, server_->server());
  }
  auto imported = ImportNow(file_jobs, plan.value(), allow_repeat);
  if (!imported || !imported.value().copied) {
    (void)server_->Execute("ROLLBACK");
    return imported;
  }
  if (auto failed = CarryVoidPlates(imported.value(), voided)) {
    (void)server_->Execute("ROLLBACK");
    return *failed;
  }
  if (auto failed = server_->Execute("COMMIT")) {
    (void)server_->Execute("ROLLBACK");
    return NamedFor(failed->error, server_->server());
  }
  return imported;
}

LogResult<std::optional<JobRecord>> ServerJobLog::CopyOf(const JobRecord& file_job) const {
  auto rows = JobsWhere("imported_from = $1", {ImportSource(file_job)});
  if (!rows) {
    return rows.error();
  }
  if (rows.value().empty()) {
    return std::optional<JobRecord>();
  }
  JobRecord copy = std::move(rows.value().front());
  if (!SameEngraving(copy, file_job)) {
    return LogError{LogProblem::Failed,
                    server_->server() + ": file job " + std::to_string(file_job.id) + " of " +
                        file_job.host + " names " + RangeText(file_job) + ", but registry job " +
                        std::to_string(copy.id) + ", copied from " + file_job.host + " job " +
                        std::to_string(file_job.id) + " before, names " + RangeText(copy) +
                        ": this is not the job log file imported then"};
  }
  return std::optional<JobRecord>(std::move(copy));
}

LogResult<ServerJobLog::ImportPlan> ServerJobLog::PlanImport(const std::vector<JobRecord>& file_jobs) {
  ImportPlan plan;
  auto newest = server_->Run("SELECT coalesce(max(id), 0) FROM serial_engraver.jobs");
  if (auto* failure = std::get_if<ServerFailure>(&newest)) {
    return NamedFor(failure->error, server_->server());
  }
  plan.newest_seen = std::get<ServerRows>(newest).Int(0, 0);
  // The registry number each job of this import got here, to name a clash
  // between two of them by their file numbers.
  std::map<std::int64_t, const JobRecord*> copied_from;
  for (const JobRecord& file_job : file_jobs) {
    PlannedJob planned;
    auto copy = CopyOf(file_job);
    if (!copy) {
      return copy.error();
    }
    if (copy.value()) {
      planned.copy = std::move(*copy.value());
      plan.jobs.push_back(std::move(planned));
      continue;
    }
    planned.clash = ImportClash{file_job, {}, {}};
    if (!HoldsNoSerials(file_job.state) && file_job.plate_count > 0) {
      auto sharing = Sharing(file_job);
      if (!sharing) {
        return sharing.error();
      }
      for (JobRecord& holder : sharing.value()) {
        if (const auto found = copied_from.find(holder.id); found != copied_from.end()) {
          planned.clash.file_holders.push_back(*found->second);
        } else {
          planned.clash.registry_holders.push_back(std::move(holder));
        }
      }
    }
    // Added here (and rolled back) so that the jobs after it that repeat its
    // texts are found; claiming nothing, so no station's claim waits on it, and
    // under an id below every registry job's, so that no registry number is used up.
    const std::int64_t dry_id = -1 - static_cast<std::int64_t>(copied_from.size());
    auto inserted = InsertRecord(file_job, false, std::nullopt, dry_id);
    if (!inserted) {
      return inserted.error();
    }
    copied_from.emplace(inserted.value(), &file_job);
    plan.jobs.push_back(std::move(planned));
  }
  return plan;
}

LogResult<ImportReport> ServerJobLog::ImportNow(const std::vector<JobRecord>& file_jobs,
                                                ImportPlan plan, bool allow_repeat) {
  if (auto busy = TakeLock()) {
    return *busy;
  }
  if (auto damaged = CheckBeforeTaking()) {
    return *damaged;
  }
  // The final check: the jobs recorded since the plan was made.
  auto since = JobsWhere("id > $1", {plan.newest_seen});
  if (!since) {
    return since.error();
  }
  const std::vector<JobRecord>& recorded_since = since.value();
  ImportReport report;
  for (std::size_t i = 0; i < file_jobs.size(); ++i) {
    PlannedJob& planned = plan.jobs[i];
    if (planned.copy) {
      continue;
    }
    if (auto copy = CopyOf(file_jobs[i]); !copy || copy.value()) {
      if (!copy) {
        return copy.error();
      }
      planned.copy = std::move(*copy.value());  // copied by another import since
      continue;
    }
    if (!HoldsNoSerials(file_jobs[i].state)) {
      for (JobRecord& holder : SharingAmong(file_jobs[i], recorded_since)) {
        planned.clash.registry_holders.push_back(std::move(holder));
      }
    }
    if (!planned.clash.registry_holders.empty() || !planned.clash.file_holders.empty()) {
      report.clashes.push_back(planned.clash);
    }
  }
  report.copied = report.clashes.empty() || allow_repeat;
  if (!report.copied) {
    return report;
  }
  for (std::size_t i = 0; i < file_jobs.size(); ++i) {
    auto done = WriteImported(file_jobs[i], plan.jobs[i]);
    if (!done) {
      return done.error();
    }
    report.jobs.push_back(done.value());
  }
  return report;
}

std::optional<LogError> ServerJobLog::CarryVoidPlates(const ImportReport& report,
                                                      const std::vector<PlateVoid>& voided) {
  std::map<std::int64_t, std::int64_t> copies;  // file job -> registry job
  for (const ImportedJob& job : report.jobs) {
    copies.emplace(job.file_id, job.registry_id);
  }
  for (const PlateVoid& plate : voided) {
    const auto copy = copies.find(plate.job);
    if (copy == copies.end()) {
      continue;
    }
    // A plate carried by an earlier import stays as it was.
    auto added = link_->Change(
        "INSERT INTO serial_engraver.plate_voids (job_id, plate, reason, voided_at) "
        "VALUES ($1, $2, $3, $4) ON CONFLICT DO NOTHING",
        {copy->second, plate.plate, plate.reason, plate.time});
    if (!added) {
      return added.error();
    }
  }
  return std::nullopt;
}

LogResult<ImportedJob> ServerJobLog::WriteImported(const JobRecord& file_job,
                                                   const PlannedJob& planned) {
  if (planned.copy) {
    const JobRecord& copy = *planned.copy;
    const std::optional<std::string_view> state = StateToCarry(copy.state, file_job.state);
    if (state) {
      auto carried = link_->Change(
          "UPDATE serial_engraver.jobs SET state = $2, reason = $3, time = $4, output_path = $5, "
          "file_size = $6, sha256 = $7 WHERE id = $1",
          {copy.id, std::string(*state), file_job.reason, file_job.time, file_job.output_path,
           file_job.file_size, file_job.sha256});
      if (!carried) {
        return carried.error();
      }
      if (carried.value() != 1) {
        return LogError{LogProblem::NoSuchJob, server_->server() + ": job " +
                                                   std::to_string(copy.id) +
                                                   " is not a job of this log in that state"};
      }
    }
    return ImportedJob{file_job.id, copy.id, true, false, state.has_value(),
                       std::string(state.value_or(copy.state))};
  }
  const bool clashes =
      !planned.clash.registry_holders.empty() || !planned.clash.file_holders.empty();
  // A clashing job copied as agreed claims nothing: its texts are claimed already.
  auto inserted = InsertRecord(file_job, !clashes, ImportSource(file_job));
  if (!inserted) {
    if (link_->FailedState() == kExclusionViolation) {
      return LogError{LogProblem::Failed, server_->server() + ": the server refused job " +
                                              std::to_string(file_job.id) + "'s serials as taken"};
    }
    return inserted.error();
  }
  return ImportedJob{file_job.id, inserted.value(), false, clashes, false, file_job.state};
}

LogResult<std::int64_t> ServerJobLog::AddAlone(const std::string& sql,
                                               const std::vector<SqlValue>& values) {
  return link_->Change(sql, values);
}

LogResult<std::int64_t> ServerJobLog::ChangeAlone(const std::string& sql,
                                                  const std::vector<SqlValue>& values) {
  return link_->Change(sql, values);
}

}  // namespace serial_engraver::joblog
