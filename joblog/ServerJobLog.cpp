#include "joblog/ServerJobLog.h"

#include <algorithm>
#include <map>
#include <thread>
#include <type_traits>
#include <variant>

#include "joblog/GuardAnswer.h"
#include "joblog/GuardQueries.h"
#include "joblog/JobDescription.h"
#include "joblog/JobColumns.h"
#include "joblog/ServerSchema.h"
#include "joblog/Utf8Text.h"

namespace serial_engraver::joblog {
namespace {

// The runs of other jobs that may share a text with the run $1 (length),
// $2..$3 (first and last text), through the text index, as in the file log.
const std::string& RunsSql() {
  static const std::string sql = CandidateRunsSql(kServerDialect);
  return sql;
}

// The server's word for a second claim on the same serials.
constexpr std::string_view kExclusionViolation = "23P01";

// "id, time, ...": every column, in the table's order.
std::string SelectedColumns() { return JobColumnList(); }

// The INSERT of one record: the columns the record gives as $1 onwards, then the
// range as numbers, the claim and where a copied job came from; gives the new id.
// With given_id, the id is the last value, given rather than drawn from the
// identity (which a rolled-back row would use up).
std::string InsertStatement(bool given_id = false) {
  InsertColumns columns(kServerDialect);
  columns.Add("first_value");
  columns.Add("last_value");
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

// The record's inserted columns as texts, in InsertStatement's order. A job that
// claims its serials gives its format and width as the claim's name.
std::vector<std::optional<std::string>> InsertedValues(const JobRecord& record, bool claims,
                                                       const std::optional<std::string>& source) {
  std::vector<std::optional<std::string>> values;
  // A path or a reason is stored as valid UTF-8 (see ValidUtf8): the server
  // refuses any other text, and the job with it.
  ForEachInsertedValue(record, [&values](const auto& value) {
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
      values.emplace_back(ValidUtf8(value));
    } else {
      values.emplace_back(std::to_string(value));
    }
  });
  const bool has_range = record.plate_count > 0 && record.FirstValue() && record.LastValue();
  values.push_back(has_range ? std::optional(std::to_string(*record.FirstValue())) : std::nullopt);
  values.push_back(has_range ? std::optional(std::to_string(*record.LastValue())) : std::nullopt);
  // A released job holds no serials: it claims none (a failed one's claim is
  // passed over by the constraint itself).
  const bool claimed = claims && has_range && record.state != kReleased;
  values.push_back(claimed ? std::optional(record.serial_format + " " + std::to_string(record.digits))
                           : std::nullopt);
  values.push_back(claimed ? std::optional(std::to_string(*record.FirstValue())) : std::nullopt);
  values.push_back(claimed ? std::optional(std::to_string(*record.LastValue())) : std::nullopt);
  values.push_back(source ? std::optional(ValidUtf8(*source)) : std::nullopt);
  return values;
}

JobRecord RecordAt(const ServerRows& rows, int row) {
  return RecordFromRow([&rows, row](int i) { return rows.Text(row, i); },
                       [&rows, row](int i) { return rows.Int(row, i); });
}

LogError Named(LogError error, const std::string& server) {
  error.detail = server + ": " + error.detail;
  return error;
}

}  // namespace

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
      return Named(failure->error, server_->server());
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
    return Named(version.error(), server->server());
  }
  if (version.value() > kServerSchemaVersion) {
    return LogError{LogProblem::NewerVersion,
                    server->server() + ": registry version " + std::to_string(version.value()) +
                        ", this program knows up to " + std::to_string(kServerSchemaVersion)};
  }
  const bool has_tables = version.value() > 0;
  ServerJobLog log(std::move(server), has_tables);
  log.spaced_runs_ = version.value() < kComparedRunsVersion;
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
  Reservation refused;
  auto holders = Sharing(record);
  if (!holders) {
    return holders.error();
  }
  for (JobRecord& holder : holders.value()) {
    if (std::find(accepted.begin(), accepted.end(), holder.id) == accepted.end()) {
      refused.holders.push_back(std::move(holder));
    }
  }
  if (refused.holders.empty()) {
    return LogError{LogProblem::Failed,
                    server_->server() + ": the server refused the job's serials as taken"};
  }
  return refused;
}

std::optional<LogError> ServerJobLog::CheckEveryJobsRuns() {
  static const std::string kSelect = JobsWithRunsSql(kServerDialect, SelectedColumns());
  const int kept = static_cast<int>(JobColumns().size());
  std::optional<JobRecord> job;
  std::vector<KeptRun> runs;
  std::optional<LogError> damaged;
  const auto check = [&] {
    if (job && !damaged) {
      damaged = CheckJobRuns(*job, runs, server_->server());
    }
    runs.clear();
  };
  if (auto failed = server_->ForEachRow(kSelect, [&](const ServerRows& rows) {
        JobRecord record = RecordAt(rows, 0);
        if (!job || job->id != record.id) {
          check();
          job = std::move(record);
        }
        if (!rows.IsNull(0, kept)) {
          runs.push_back({rows.Int(0, kept), rows.Text(0, kept + 1), rows.Text(0, kept + 2)});
        }
      })) {
    return Named(failed->error, server_->server());
  }
  check();
  return damaged;
}

std::optional<LogError> ServerJobLog::CheckBeforeTaking() {
  ServerConnection& server = *server_;
  auto counts = server.Run(
      "SELECT (SELECT coalesce(max(id), 0) FROM serial_engraver.registry_changes), "
      "(SELECT coalesce(max(changes_seen), 0) FROM serial_engraver.registry_checks)");
  if (auto* failure = std::get_if<ServerFailure>(&counts)) {
    return Named(failure->error, server.server());
  }
  const auto& read = std::get<ServerRows>(counts);
  const std::int64_t recorded = read.Int(0, 0);
  if (recorded <= read.Int(0, 1)) {
    return std::nullopt;
  }
  if (auto damaged = CheckEveryJobsRuns()) {
    return damaged;
  }
  auto kept = server.Run("INSERT INTO serial_engraver.registry_checks (changes_seen) VALUES ($1)",
                         {std::to_string(recorded)});
  if (auto* failure = std::get_if<ServerFailure>(&kept)) {
    return Named(failure->error, server.server());
  }
  return std::nullopt;
}

LogResult<Registry::Reservation> ServerJobLog::ReserveNow(const JobRecord& record,
                                                          const std::vector<std::int64_t>& accepted,
                                                          bool accept_all) {
  ServerConnection& server = *server_;
  const auto fail = [&server](const ServerFailure& failure) {
    (void)server.Execute("ROLLBACK");
    if (failure.sqlstate == kExclusionViolation) {
      return LogResult<Reservation>(LogError{LogProblem::Failed, std::string(kExclusionViolation)});
    }
    return LogResult<Reservation>(Named(failure.error, server.server()));
  };
  // One station at a time from the check to the record (one round trip).
  if (auto failed = server.Execute("BEGIN")) {
    return fail(*failed);
  }
  if (auto busy = TakeLock()) {
    (void)server.Execute("ROLLBACK");
    return *busy;
  }
  if (auto damaged = CheckBeforeTaking()) {
    (void)server.Execute("ROLLBACK");
    return *damaged;
  }
  Reservation reservation;
  if (!accept_all && record.plate_count > 0) {
    auto sharing = Sharing(record);
    if (!sharing) {
      (void)server.Execute("ROLLBACK");
      return sharing.error();
    }
    for (JobRecord& holder : sharing.value()) {
      if (std::find(accepted.begin(), accepted.end(), holder.id) == accepted.end()) {
        reservation.holders.push_back(std::move(holder));
      }
    }
    if (!reservation.holders.empty()) {
      (void)server.Execute("ROLLBACK");
      return reservation;
    }
  }
  JobRecord reserved = record;
  reserved.state = std::string(kReserved);
  // A job that engraves serials again, as agreed, claims none: they are claimed already.
  const bool claims = !accept_all && accepted.empty();
  auto inserted = InsertRecord(reserved, claims, std::nullopt);
  if (auto* failure = std::get_if<ServerFailure>(&inserted)) {
    return fail(*failure);
  }
  reservation.id = std::get<std::int64_t>(inserted);
  if (auto failed = server.Execute("COMMIT")) {
    return fail(*failed);
  }
  return reservation;
}

std::variant<std::int64_t, ServerFailure> ServerJobLog::InsertRecord(
    const JobRecord& record, bool claims, const std::optional<std::string>& source,
    std::optional<std::int64_t> given_id) {
  static const std::string kInsert = InsertStatement();
  static const std::string kInsertGivenId = InsertStatement(true);
  std::vector<std::optional<std::string>> values = InsertedValues(record, claims, source);
  if (given_id) {
    values.emplace_back(std::to_string(*given_id));
  }
  auto inserted = server_->Run(given_id ? kInsertGivenId : kInsert, values);
  if (auto* failure = std::get_if<ServerFailure>(&inserted)) {
    return *failure;
  }
  const std::int64_t id = std::get<ServerRows>(inserted).Int(0, 0);
  // Every run in one statement: the texts go as arrays, each a value apart.
  const std::vector<TextRun> runs = RunsOf(record);
  if (!runs.empty()) {
    std::string lengths = "{";
    std::string firsts = "{";
    std::string lasts = "{";
    for (const TextRun& run : runs) {
      const char* comma = lengths.size() > 1 ? "," : "";
      lengths += comma + std::to_string(run.first_text.size());
      // Texts hold A-Z 0-9 - / . and spaces only; quoted as array elements.
      firsts += comma + ("\"" + run.first_text + "\"");
      lasts += comma + ("\"" + run.last_text + "\"");
    }
    auto runs_inserted = server_->Run(
        "INSERT INTO serial_engraver.serial_runs (job_id, length, first_text, last_text) "
        "SELECT $1, * FROM unnest($2::integer[], $3::text[], $4::text[])",
        {std::to_string(id), lengths + "}", firsts + "}", lasts + "}"});
    if (auto* failure = std::get_if<ServerFailure>(&runs_inserted)) {
      return *failure;
    }
  }
  return id;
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
                                             bool allow_repeat) {
  // The long part without the lock, in a transaction that changes nothing
  // (rolled back): which jobs were copied before, and which clash.
  if (auto failed = server_->Execute("BEGIN")) {
    return Named(failed->error, server_->server());
  }
  auto plan = PlanImport(file_jobs);
  (void)server_->Execute("ROLLBACK");
  if (!plan) {
    return plan.error();
  }
  // Then, under the registry's lock, only the final check and the writes.
  if (auto failed = server_->Execute("BEGIN")) {
    return Named(failed->error, server_->server());
  }
  auto imported = ImportNow(file_jobs, plan.value(), allow_repeat);
  if (!imported || !imported.value().copied) {
    (void)server_->Execute("ROLLBACK");
    return imported;
  }
  if (auto failed = server_->Execute("COMMIT")) {
    (void)server_->Execute("ROLLBACK");
    return Named(failed->error, server_->server());
  }
  return imported;
}

LogResult<std::optional<JobRecord>> ServerJobLog::CopyOf(const JobRecord& file_job) const {
  static const std::string kSelect =
      "SELECT " + SelectedColumns() + " FROM serial_engraver.jobs WHERE imported_from = $1";
  auto rows = server_->Run(kSelect, {ValidUtf8(ImportSource(file_job))});
  if (auto* failure = std::get_if<ServerFailure>(&rows)) {
    return Named(failure->error, server_->server());
  }
  const auto& read = std::get<ServerRows>(rows);
  if (read.Count() == 0) {
    return std::optional<JobRecord>();
  }
  JobRecord copy = RecordAt(read, 0);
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
    return Named(failure->error, server_->server());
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
    if (auto* failure = std::get_if<ServerFailure>(&inserted)) {
      return Named(failure->error, server_->server());
    }
    copied_from.emplace(std::get<std::int64_t>(inserted), &file_job);
    plan.jobs.push_back(std::move(planned));
  }
  return plan;
}

LogResult<ImportReport> ServerJobLog::ImportNow(const std::vector<JobRecord>& file_jobs,
                                                ImportPlan plan, bool allow_repeat) {
  ServerConnection& server = *server_;
  if (auto busy = TakeLock()) {
    return *busy;
  }
  if (auto damaged = CheckBeforeTaking()) {
    return *damaged;
  }
  // The final check: the jobs recorded since the plan was made.
  static const std::string kSince = "SELECT " + SelectedColumns() +
                                    " FROM serial_engraver.jobs WHERE id > $1 ORDER BY id";
  auto since = server.Run(kSince, {std::to_string(plan.newest_seen)});
  if (auto* failure = std::get_if<ServerFailure>(&since)) {
    return Named(failure->error, server.server());
  }
  std::vector<JobRecord> recorded_since;
  for (int row = 0; row < std::get<ServerRows>(since).Count(); ++row) {
    recorded_since.push_back(RecordAt(std::get<ServerRows>(since), row));
  }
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

LogResult<ImportedJob> ServerJobLog::WriteImported(const JobRecord& file_job,
                                                   const PlannedJob& planned) {
  if (planned.copy) {
    const JobRecord& copy = *planned.copy;
    const std::optional<std::string_view> state = StateToCarry(copy.state, file_job.state);
    if (state) {
      if (auto failed = UpdateRow(copy.id,
                                  "UPDATE serial_engraver.jobs SET state = $2, reason = $3, time "
                                  "= $4, output_path = $5, file_size = $6, sha256 = $7 WHERE id "
                                  "= $1",
                                  {std::string(*state), file_job.reason, file_job.time,
                                   file_job.output_path, std::to_string(file_job.file_size),
                                   file_job.sha256})) {
        return *failed;
      }
    }
    return ImportedJob{file_job.id, copy.id, true, false, state.has_value(),
                       std::string(state.value_or(copy.state))};
  }
  const bool clashes =
      !planned.clash.registry_holders.empty() || !planned.clash.file_holders.empty();
  // A clashing job copied as agreed claims nothing: its texts are claimed already.
  auto inserted = InsertRecord(file_job, !clashes, ImportSource(file_job));
  if (auto* failure = std::get_if<ServerFailure>(&inserted)) {
    if (failure->sqlstate == kExclusionViolation) {
      return LogError{LogProblem::Failed, server_->server() + ": the server refused job " +
                                              std::to_string(file_job.id) + "'s serials as taken"};
    }
    return Named(failure->error, server_->server());
  }
  return ImportedJob{file_job.id, std::get<std::int64_t>(inserted), false, clashes, false,
                     file_job.state};
}

std::optional<LogError> ServerJobLog::UpdateRow(
    std::int64_t id, const char* sql, const std::vector<std::optional<std::string>>& values) {
  std::vector<std::optional<std::string>> all{std::to_string(id)};
  for (const std::optional<std::string>& value : values) {
    all.push_back(value ? std::optional(ValidUtf8(*value)) : std::nullopt);
  }
  auto updated = server_->Run(sql, all);
  if (auto* failure = std::get_if<ServerFailure>(&updated)) {
    return Named(failure->error, server_->server());
  }
  if (std::get<ServerRows>(updated).Changed() != 1) {
    return LogError{LogProblem::NoSuchJob, server_->server() + ": job " + std::to_string(id) +
                                               " is not a job of this log in that state"};
  }
  return std::nullopt;
}

std::optional<LogError> ServerJobLog::Confirm(std::int64_t id, const JobRecord& written) {
  static const std::string kConfirm = ConfirmSql(kServerDialect);
  return UpdateRow(id, kConfirm.c_str(),
                   {written.time, written.output_path, std::to_string(written.file_size),
                    written.sha256});
}

std::optional<LogError> ServerJobLog::MarkFailed(std::int64_t id, const std::string& reason,
                                                 std::string_view state) {
  static const std::string kMarkFailed = MarkFailedSql(kServerDialect);
  return UpdateRow(id, kMarkFailed.c_str(),
                   {reason, std::string(state)});
}

LogResult<bool> ServerJobLog::Void(std::int64_t id, const std::string& reason) {
  static const std::string kVoidSql = VoidSql(kServerDialect);
  auto failed = UpdateRow(id, kVoidSql.c_str(),
                          {reason});
  if (failed && failed->problem == LogProblem::NoSuchJob) {
    return false;
  }
  if (failed) {
    return *failed;
  }
  return true;
}

LogResult<bool> ServerJobLog::Release(std::int64_t id, const std::string& reason) {
  // Its claim stays as written: the server's own guard passes over a released
  // job's claim as over a failed one's, so a station needs no right to change claims.
  static const std::string kRelease = ReleaseSql(kServerDialect);
  auto failed = UpdateRow(id, kRelease.c_str(),
                          {reason});
  if (failed && failed->problem == LogProblem::NoSuchJob) {
    return false;
  }
  if (failed) {
    return *failed;
  }
  return true;
}

LogResult<std::optional<std::string>> ServerJobLog::StateOf(std::int64_t id) const {
  std::optional<std::string> state;
  if (!has_tables_) {
    return state;
  }
  auto rows = server_->Run("SELECT state FROM serial_engraver.jobs WHERE id = $1",
                           {std::to_string(id)});
  if (auto* failure = std::get_if<ServerFailure>(&rows)) {
    return Named(failure->error, server_->server());
  }
  if (const auto& read = std::get<ServerRows>(rows); read.Count() > 0) {
    state = read.Text(0, 0);
  }
  return state;
}

std::optional<LogError> ServerJobLog::ForEachRecord(
    const std::function<void(const JobRecord&)>& each) const {
  if (!has_tables_) {
    return std::nullopt;
  }
  static const std::string kSelect =
      "SELECT " + SelectedColumns() + " FROM serial_engraver.jobs ORDER BY id";
  if (auto failed = server_->ForEachRow(kSelect, [&each](const ServerRows& rows) {
        each(RecordAt(rows, 0));
      })) {
    return Named(failed->error, server_->server());
  }
  return std::nullopt;
}

LogResult<std::vector<JobRecord>> ServerJobLog::All() const {
  std::vector<JobRecord> records;
  if (auto failed = ForEachRecord([&records](const JobRecord& record) { records.push_back(record); })) {
    return *failed;
  }
  return records;
}

LogResult<std::vector<JobRecord>> ServerJobLog::Sharing(const JobRecord& record) const {
  const std::vector<TextRun> runs = RunsOf(record);
  if (runs.empty() || !has_tables_) {
    return std::vector<JobRecord>{};
  }
  auto candidates = Candidates(runs);
  if (!candidates) {
    return candidates.error();
  }
  return SharingAmong(record, std::move(candidates.value()));
}

LogResult<std::vector<JobRecord>> ServerJobLog::Holding(std::string_view text) const {
  if (!has_tables_) {
    return std::vector<JobRecord>{};
  }
  auto candidates = Candidates({{0, 0, ComparedText(text), ComparedText(text)}});
  if (!candidates) {
    return candidates.error();
  }
  return HoldingAmong(text, std::move(candidates.value()));
}

LogResult<std::vector<JobRecord>> ServerJobLog::EveryHoldingJob() const {
  static const std::string kAll = "SELECT " + SelectedColumns() +
                                  " FROM serial_engraver.jobs WHERE first_value IS NOT NULL AND " +
                                  std::string(kHoldsSerials) + " ORDER BY id";
  std::vector<JobRecord> all;
  if (auto failed = server_->ForEachRow(
          kAll, [&all](const ServerRows& rows) { all.push_back(RecordAt(rows, 0)); })) {
    return Named(failed->error, server_->server());
  }
  return all;
}

LogResult<std::vector<JobRecord>> ServerJobLog::Candidates(const std::vector<TextRun>& runs) const {
  if (spaced_runs_) {
    return EveryHoldingJob();
  }
  std::vector<std::int64_t> ids;
  std::vector<HeldRun> held;
  for (const TextRun& run : runs) {
    auto rows = server_->Run(RunsSql(), {std::to_string(run.first_text.size()), run.first_text,
                                        run.last_text});
    if (auto* failure = std::get_if<ServerFailure>(&rows)) {
      return Named(failure->error, server_->server());
    }
    const auto& read = std::get<ServerRows>(rows);
    for (int row = 0; row < read.Count(); ++row) {
      TextRun their_run;
      their_run.first_text = read.Text(row, 1);
      their_run.last_text = read.Text(row, 2);
      held.emplace_back(read.Int(row, 0), std::move(their_run));
      ids.push_back(read.Int(row, 0));
    }
  }
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  std::vector<JobRecord> candidates;
  if (ids.empty()) {
    return candidates;
  }
  std::string list = "{";
  for (const std::int64_t id : ids) {
    list += (list.size() > 1 ? "," : "") + std::to_string(id);
  }
  list += "}";
  static const std::string kSelect = "SELECT " + SelectedColumns() +
                                     " FROM serial_engraver.jobs WHERE id = ANY($1::bigint[]) "
                                     "ORDER BY id";
  auto rows = server_->Run(kSelect, {list});
  if (auto* failure = std::get_if<ServerFailure>(&rows)) {
    return Named(failure->error, server_->server());
  }
  const auto& read = std::get<ServerRows>(rows);
  for (int row = 0; row < read.Count(); ++row) {
    candidates.push_back(RecordAt(read, row));
  }
  if (auto damaged = CheckHeldRuns(candidates, held, server_->server())) {
    return *damaged;
  }
  return candidates;
}

LogResult<std::optional<Serial>> ServerJobLog::NextSerial(const SerialTexts& texts) const {
  if (!has_tables_) {
    return std::optional<Serial>();
  }
  static const std::string kNewest = NewestOfFormatSql(kServerDialect);
  auto newest = server_->Run(kNewest, {texts.Format().Template(), std::to_string(texts.Width())});
  if (auto* failure = std::get_if<ServerFailure>(&newest)) {
    return Named(failure->error, server_->server());
  }
  const auto& rows = std::get<ServerRows>(newest);
  if (rows.Count() == 0) {
    return std::optional<Serial>();
  }
  return NextFreeSerial(texts, rows.Int(0, 0),
                        [this](const TextRun& run) { return Candidates({run}); });
}

}  // namespace serial_engraver::joblog
