#include "joblog/RegistryCore.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

#include "joblog/GuardAnswer.h"
#include "joblog/JobColumns.h"
#include "joblog/SharedTexts.h"
#include "joblog/Workstation.h"
#include "serial/SerialTexts.h"

namespace serial_engraver::joblog {
namespace {

// The record in a row of a query for GuardLayout::columns.
JobRecord RecordAt(const GuardRow& row) {
  return RecordFromRow([&row](int i) { return row.Text(i); }, [&row](int i) { return row.Int(i); });
}

// A row whose range as numbers disagrees with its texts or its count is damaged:
// the guard would answer for other serials than the job names.
std::optional<LogError> CheckRange(const JobRecord& record, Serial first, Serial last,
                                   const std::string& log) {
  // A listed job has no range: its runs are its texts (CheckHeldRuns, CheckJobRuns).
  if (record.IsListed() && record.plate_count > 0) {
    return std::nullopt;
  }
  if (record.FirstValue() == first && record.LastValue() == last &&
      record.plate_count == last - first + 1) {
    return std::nullopt;
  }
  return LogError{LogProblem::Corrupt, log + ": job " + std::to_string(record.id) + " names " +
                                           record.first_serial + " to " + record.last_serial +
                                           " (" + std::to_string(record.plate_count) +
                                           " plates) but holds " + std::to_string(first) + " to " +
                                           std::to_string(last)};
}

// One look into the runs' index: the runs of one length from `from` to `to`,
// of which those that meet one of `runs` (sorted, none overlapping) are kept.
struct RunSearch {
  std::int64_t length = 0;
  std::string from;
  std::string to;
  std::vector<const TextRun*> runs;

  [[nodiscard]] bool Meets(const TextRun& theirs) const {
    // The runs do not overlap, so their last texts rise with their first ones.
    const auto first_reaching = std::lower_bound(
        runs.begin(), runs.end(), theirs.first_text,
        [](const TextRun* run, const std::string& text) { return run->last_text < text; });
    return first_reaching != runs.end() && (*first_reaching)->first_text <= theirs.last_text;
  }
};

// The index is searched from a run's first text upwards, so a search for each run
// of a long list of texts would read the index once per text. A job's few runs
// are searched one by one (the least read); the many runs of a long list, one
// search for each length, from its lowest text to its highest, read once.
std::vector<RunSearch> RunSearches(const std::vector<TextRun>& runs) {
  constexpr std::size_t kSearchedOneByOne = 16;
  std::vector<RunSearch> searches;
  if (runs.size() <= kSearchedOneByOne) {
    for (const TextRun& run : runs) {
      searches.push_back({static_cast<std::int64_t>(run.first_text.size()), run.first_text,
                          run.last_text, {&run}});
    }
    return searches;
  }
  std::vector<const TextRun*> sorted;
  for (const TextRun& run : runs) {
    sorted.push_back(&run);
  }
  std::sort(sorted.begin(), sorted.end(), [](const TextRun* a, const TextRun* b) {
    return std::pair(a->first_text.size(), a->first_text) <
           std::pair(b->first_text.size(), b->first_text);
  });
  for (const TextRun* run : sorted) {
    const auto length = static_cast<std::int64_t>(run->first_text.size());
    if (searches.empty() || searches.back().length != length) {
      searches.push_back({length, run->first_text, run->last_text, {}});
    }
    RunSearch& search = searches.back();
    search.to = std::max(search.to, run->last_text);
    search.runs.push_back(run);
  }
  return searches;
}

// "id IN (4, 9, 12)": the ids are numbers this program read, never a text given.
std::string IdsIn(const std::vector<std::int64_t>& ids) {
  std::string list;
  for (const std::int64_t id : ids) {
    list += (list.empty() ? "" : ", ") + std::to_string(id);
  }
  return "id IN (" + list + ")";
}

// The insert of a job's runs of texts, all in one statement: the job's id as
// parameter 1, then each run's length, first and last text.
std::string RunsInsertSql(const SqlDialect& dialect, std::size_t runs) {
  std::string rows;
  for (std::size_t i = 0; i < runs; ++i) {
    const int first = 2 + 3 * static_cast<int>(i);
    rows += std::string(i == 0 ? "" : ", ") + "(" + Parameter(dialect, 1) + ", " +
            Parameter(dialect, first) + ", " + Parameter(dialect, first + 1) + ", " +
            Parameter(dialect, first + 2) + ")";
  }
  return "INSERT INTO " + Table(dialect, "serial_runs") +
         " (job_id, length, first_text, last_text) VALUES " + rows;
}

// The insert of a listed job's texts, all in one statement: the job's id as
// parameter 1, then each text's plate and text.
std::string ListedTextsInsertSql(const SqlDialect& dialect, std::size_t texts) {
  std::string rows;
  for (std::size_t i = 0; i < texts; ++i) {
    const int plate = 2 + 2 * static_cast<int>(i);
    rows += std::string(i == 0 ? "" : ", ") + "(" + Parameter(dialect, 1) + ", " +
            Parameter(dialect, plate) + ", " + Parameter(dialect, plate + 1) + ")";
  }
  return "INSERT INTO " + Table(dialect, "listed_texts") + " (job_id, plate, text) VALUES " + rows;
}

std::optional<Serial> NoSerial() { return std::nullopt; }

// The insert of plates void, all in one statement and only while the job is
// written or reserved: the job's id as parameter 1, the reason 2, the time 3,
// then each plate. A job that moved on meanwhile adds no row.
std::string PlateVoidsInsertSql(const SqlDialect& dialect, std::size_t plates) {
  const auto p = [&dialect](int n) { return Parameter(dialect, n); };
  std::string rows;
  for (std::size_t i = 0; i < plates; ++i) {
    rows += std::string(i == 0 ? "" : " UNION ALL ") + "SELECT id, CAST(" +
            p(4 + static_cast<int>(i)) + " AS bigint), CAST(" + p(2) + " AS text), CAST(" + p(3) +
            " AS text) FROM " + Table(dialect, "jobs") + " WHERE id = " + p(1) +
            " AND state IN ('written', 'reserved')";
  }
  return "INSERT INTO " + Table(dialect, "plate_voids") +
         " (job_id, plate, reason, voided_at) " + rows;
}

}  // namespace

std::vector<SqlValue> InsertedValues(const JobRecord& record) {
  std::vector<SqlValue> values;
  ForEachInsertedValue(record, [&values](const auto& value) { values.emplace_back(value); });
  const bool has_range = record.plate_count > 0 && record.FirstValue() && record.LastValue();
  values.push_back(SqlValue::NumberOrNull(has_range ? record.FirstValue() : std::nullopt));
  values.push_back(SqlValue::NumberOrNull(has_range ? record.LastValue() : std::nullopt));
  return values;
}

InsertColumns JobInsertColumns(const SqlDialect& dialect) {
  InsertColumns columns(dialect);
  columns.Add("first_value");
  columns.Add("last_value");
  return columns;
}

std::optional<LogError> CheckEveryJobsRuns(GuardConnection& connection,
                                           const std::string& columns) {
  const int kept = static_cast<int>(JobColumns().size());
  std::optional<JobRecord> job;
  std::vector<KeptRun> runs;
  std::optional<LogError> damaged;
  const auto check = [&] {
    if (job && !damaged) {
      damaged = CheckJobRuns(*job, runs, connection.Name());
    }
    runs.clear();
  };
  if (auto failed = connection.ForEachRow(
          JobsWithRunsSql(connection.Dialect(), columns), {}, [&](const GuardRow& row) {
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

std::optional<LogError> RegistryCore::Confirm(std::int64_t id, const JobRecord& written) {
  return ChangeExisting(id, ConfirmSql(Dialect()),
                        {id, written.time, written.output_path, written.file_size, written.sha256});
}

std::optional<LogError> RegistryCore::MarkFailed(std::int64_t id, const std::string& reason,
                                                 std::string_view state) {
  return ChangeExisting(id, MarkFailedSql(Dialect()), {id, reason, std::string(state)});
}

LogResult<bool> RegistryCore::Void(std::int64_t id, const std::string& reason) {
  return ChangeState(VoidSql(Dialect()), {id, reason});
}

LogResult<PlateVoidAnswer> RegistryCore::CheckPlates(
    std::int64_t id, const std::vector<std::int64_t>& plates) const {
  PlateVoidAnswer answer;
  auto jobs = JobsWhere("id = " + Parameter(Dialect(), 1), {id});
  if (!jobs) {
    return jobs.error();
  }
  if (jobs.value().empty()) {
    answer.refusal = PlateVoidRefusal::NoSuchJob;
    return answer;
  }
  const JobRecord& job = jobs.value().front();
  answer.state = job.state;
  answer.plate_count = job.plate_count;
  if (job.state != kWritten && job.state != kReserved) {
    answer.refusal = PlateVoidRefusal::JobNotWritten;
    return answer;
  }
  for (const std::int64_t plate : plates) {
    if (plate < 1 || plate > job.plate_count) {
      answer.refusal = PlateVoidRefusal::PlateOutside;
      answer.plate = plate;
      return answer;
    }
  }
  auto voided = VoidedPlates(id);
  if (!voided) {
    return voided.error();
  }
  for (const std::int64_t plate : plates) {
    const auto before = std::find_if(voided.value().begin(), voided.value().end(),
                                     [plate](const PlateVoid& each) { return each.plate == plate; });
    if (before != voided.value().end()) {
      answer.refusal = PlateVoidRefusal::PlateVoidAlready;
      answer.plate = plate;
      return answer;
    }
  }
  return answer;
}

LogResult<PlateVoidAnswer> RegistryCore::VoidPlates(std::int64_t id,
                                                    const std::vector<std::int64_t>& given,
                                                    const std::string& reason) {
  std::vector<std::int64_t> plates = given;
  std::sort(plates.begin(), plates.end());
  plates.erase(std::unique(plates.begin(), plates.end()), plates.end());
  auto checked = CheckPlates(id, plates);
  if (!checked) {
    return Explain(checked.error());
  }
  if (checked.value().refusal != PlateVoidRefusal::None || plates.empty()) {
    return checked;
  }
  std::vector<SqlValue> values{id, reason, IsoUtcTime(std::chrono::system_clock::now())};
  for (const std::int64_t plate : plates) {
    values.emplace_back(plate);
  }
  auto added = AddAlone(PlateVoidsInsertSql(Dialect(), plates.size()), values);
  if (!added) {
    return Explain(added.error());
  }
  if (added.value() != static_cast<std::int64_t>(plates.size())) {
    // The job moved on (void, say) between the check and the insert, which added
    // nothing: the answer names its state now.
    auto again = CheckPlates(id, plates);
    if (again && again.value().refusal == PlateVoidRefusal::None) {
      return LogError{LogProblem::Failed, "job " + std::to_string(id) + ": no plate was made void"};
    }
    return again ? again : LogResult<PlateVoidAnswer>(Explain(again.error()));
  }
  return checked;
}

LogResult<std::vector<PlateVoid>> RegistryCore::VoidedPlates(std::optional<std::int64_t> id) const {
  std::vector<PlateVoid> plates;
  GuardConnection* link = Link();
  if (!link || !Layout().has_plate_voids) {
    return plates;
  }
  const std::string sql =
      "SELECT job_id, plate, reason, voided_at FROM " + Table(link->Dialect(), "plate_voids") +
      (id ? " WHERE job_id = " + Parameter(link->Dialect(), 1) : std::string()) +
      " ORDER BY job_id, plate";
  std::vector<SqlValue> values;
  if (id) {
    values.emplace_back(*id);
  }
  if (auto failed = link->ForEachRow(sql, values, [&plates](const GuardRow& row) {
        plates.push_back({row.Int(0), row.Int(1), row.Text(2), row.Text(3)});
      })) {
    return Explain(*failed);
  }
  return plates;
}

LogResult<bool> RegistryCore::Release(std::int64_t id, const std::string& reason) {
  // A released job's claim on a server stays as written: the server's own
  // guard passes over it as over a failed one's, so a station needs no right to
  // change claims.
  return ChangeState(ReleaseSql(Dialect()), {id, reason});
}

LogResult<bool> RegistryCore::ChangeState(const std::string& sql,
                                          const std::vector<SqlValue>& values) {
  auto changed = ChangeAlone(sql, values);
  if (!changed) {
    return Explain(changed.error());
  }
  return changed.value() == 1;
}

std::optional<LogError> RegistryCore::ChangeExisting(std::int64_t id, const std::string& sql,
                                                     const std::vector<SqlValue>& values) {
  auto changed = ChangeState(sql, values);
  if (!changed) {
    return changed.error();
  }
  if (!changed.value()) {
    const GuardConnection* link = Link();
    return LogError{LogProblem::NoSuchJob, (link ? link->Name() + ": " : std::string()) + "job " +
                                               std::to_string(id) +
                                               " is not a job of this log in that state"};
  }
  return std::nullopt;
}

LogResult<std::optional<std::string>> RegistryCore::StateOf(std::int64_t id) const {
  std::optional<std::string> state;
  GuardConnection* link = Link();
  if (!link) {
    return state;
  }
  const std::string sql = "SELECT " + std::string(Layout().has_states ? "state" : "'written'") +
                          " FROM " + Table(link->Dialect(), "jobs") +
                          " WHERE id = " + Parameter(link->Dialect(), 1);
  if (auto failed =
          link->ForEachRow(sql, {id}, [&state](const GuardRow& row) { state = row.Text(0); })) {
    return Explain(*failed);
  }
  return state;
}

std::optional<LogError> RegistryCore::ForEachRecord(
    const std::function<void(const JobRecord&)>& each) const {
  GuardConnection* link = Link();
  if (!link) {
    return std::nullopt;
  }
  // A page of jobs at a time, read whole before its listed jobs' texts are: a
  // server gives a query's rows one by one, with no other query between.
  constexpr std::size_t kPage = 512;
  const std::string sql = "SELECT " + Layout().columns + " FROM " +
                          Table(link->Dialect(), "jobs") + " WHERE id > " +
                          Parameter(link->Dialect(), 1) + " ORDER BY id LIMIT " +
                          std::to_string(kPage);
  std::int64_t after = std::numeric_limits<std::int64_t>::min();
  for (;;) {
    std::vector<JobRecord> page;
    if (auto failed = link->ForEachRow(
            sql, {after}, [&page](const GuardRow& row) { page.push_back(RecordAt(row)); })) {
      return Explain(*failed);
    }
    for (JobRecord& record : page) {
      if (record.IsListed()) {
        auto texts = TextsAsEngraved(record.id);
        if (!texts) {
          return texts.error();
        }
        record.texts = std::move(texts.value());
      }
      each(record);
    }
    if (page.size() < kPage) {
      return std::nullopt;
    }
    after = page.back().id;
  }
}

LogResult<std::vector<JobRecord>> RegistryCore::All() const {
  std::vector<JobRecord> records;
  if (auto failed =
          ForEachRecord([&records](const JobRecord& record) { records.push_back(record); })) {
    return *failed;
  }
  return records;
}

LogResult<std::vector<JobRecord>> RegistryCore::Sharing(const JobRecord& record) const {
  auto sharing = SharingNow(record);
  return sharing ? sharing : LogResult<std::vector<JobRecord>>(Explain(sharing.error()));
}

LogResult<std::vector<JobRecord>> RegistryCore::SharingNow(const JobRecord& record) const {
  const std::vector<TextRun> runs = RunsOf(record);
  if (runs.empty() || (!record.IsListed() && !record.Texts()) || !Link()) {
    return std::vector<JobRecord>{};
  }
  auto candidates = Candidates(runs);
  if (!candidates) {
    return candidates.error();
  }
  return SharingAmong(record, std::move(candidates.value()));
}

LogResult<std::vector<JobRecord>> RegistryCore::Holding(std::string_view text) const {
  if (!Link()) {
    return std::vector<JobRecord>{};
  }
  // A text this program engraves read back by any logged job's format: every job
  // whose runs of that length reach over it, then each read exactly.
  auto candidates = Candidates({{0, 0, ComparedText(text), ComparedText(text)}});
  if (!candidates) {
    return Explain(candidates.error());
  }
  return HoldingAmong(text, std::move(candidates.value()));
}

LogResult<std::vector<JobRecord>> RegistryCore::UnacceptedHolders(
    const JobRecord& record, const std::vector<std::int64_t>& accepted) const {
  auto sharing = SharingNow(record);
  if (!sharing) {
    return sharing.error();
  }
  std::vector<JobRecord> holders;
  for (JobRecord& holder : sharing.value()) {
    if (std::find(accepted.begin(), accepted.end(), holder.id) == accepted.end()) {
      holders.push_back(std::move(holder));
    }
  }
  return holders;
}

LogResult<std::vector<JobRecord>> RegistryCore::JobsWhere(
    const std::string& condition, const std::vector<SqlValue>& values) const {
  std::vector<JobRecord> records;
  GuardConnection* link = Link();
  if (!link) {
    return records;
  }
  const std::string sql = "SELECT " + Layout().columns + " FROM " + Table(link->Dialect(), "jobs") +
                          " WHERE " + condition + " ORDER BY id";
  if (auto failed = link->ForEachRow(
          sql, values, [&records](const GuardRow& row) { records.push_back(RecordAt(row)); })) {
    return *failed;
  }
  return records;
}

LogResult<std::vector<JobRecord>> RegistryCore::CheckedJobs(const std::string& condition) const {
  GuardConnection& link = *Link();
  const std::string sql = "SELECT " + Layout().columns + ", first_value, last_value FROM " +
                          Table(link.Dialect(), "jobs") + " WHERE " + condition + " ORDER BY id";
  std::vector<JobRecord> records;
  std::optional<LogError> mismatch;
  const int numbers = static_cast<int>(JobColumns().size());
  if (auto failed = link.ForEachRow(sql, {}, [&](const GuardRow& row) {
        records.push_back(RecordAt(row));
        if (!mismatch) {
          mismatch =
              CheckRange(records.back(), row.Int(numbers), row.Int(numbers + 1), link.Name());
        }
      })) {
    return *failed;
  }
  if (mismatch) {
    return *mismatch;
  }
  return records;
}

LogResult<std::vector<JobRecord>> RegistryCore::EveryHoldingJob() const {
  auto all = CheckedJobs("first_value IS NOT NULL");
  if (!all) {
    return all;
  }
  std::vector<JobRecord> holding;
  for (JobRecord& record : all.value()) {
    if (!HoldsNoSerials(record.state)) {
      holding.push_back(std::move(record));
    }
  }
  return holding;
}

LogResult<std::vector<JobRecord>> RegistryCore::Candidates(const std::vector<TextRun>& runs) const {
  if (!Layout().compared_runs) {
    // A log read as a version that kept runs with their texts' spaces, or none:
    // every job that holds texts is a candidate.
    return EveryHoldingJob();
  }
  GuardConnection& link = *Link();
  const std::string sql = CandidateRunsSql(link.Dialect());
  std::vector<std::int64_t> ids;
  // Each candidate's runs as the log holds them: they must be the runs of its texts.
  std::vector<HeldRun> held;
  for (const RunSearch& search : RunSearches(runs)) {
    if (auto failed = link.ForEachRow(
            sql, {search.length, search.from, search.to}, [&](const GuardRow& row) {
              TextRun their_run;
              their_run.first_text = row.Text(1);
              their_run.last_text = row.Text(2);
              if (search.Meets(their_run)) {
                held.emplace_back(row.Int(0), std::move(their_run));
                ids.push_back(row.Int(0));
              }
            })) {
      return *failed;
    }
  }
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  if (ids.empty()) {
    return std::vector<JobRecord>{};
  }
  auto candidates = CheckedJobs(IdsIn(ids));
  if (!candidates) {
    return candidates;
  }
  if (auto damaged = CheckHeldRuns(candidates.value(), held, link.Name())) {
    return *damaged;
  }
  // A listed candidate's texts, as far as the guard needs them: those found here.
  for (JobRecord& candidate : candidates.value()) {
    if (!candidate.IsListed()) {
      continue;
    }
    for (const auto& [job, run] : held) {
      if (job == candidate.id) {
        candidate.found_texts.push_back(run.first_text);
      }
    }
    // Sorted, so that each text of a long list is looked up at once (HoldsText).
    std::vector<std::string>& found = candidate.found_texts;
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
  }
  return candidates;
}

LogResult<std::vector<std::string>> RegistryCore::TextsAsEngraved(std::int64_t id) const {
  std::vector<std::string> texts;
  GuardConnection* link = Link();
  if (!link || !Layout().has_listed_texts) {
    return texts;
  }
  const std::string sql = "SELECT text FROM " + Table(link->Dialect(), "listed_texts") +
                          " WHERE job_id = " + Parameter(link->Dialect(), 1) + " ORDER BY plate";
  if (auto failed = link->ForEachRow(
          sql, {id}, [&texts](const GuardRow& row) { texts.push_back(row.Text(0)); })) {
    return Explain(*failed);
  }
  return texts;
}

LogResult<std::vector<std::string>> RegistryCore::ListedTexts(std::int64_t id) const {
  auto engraved = TextsAsEngraved(id);
  if (!engraved || !engraved.value().empty()) {
    return engraved;
  }
  std::vector<std::string> texts;
  GuardConnection* link = Link();
  // A log of a version before serial formats has no listed job.
  if (!link || Layout().format_column != "serial_format") {
    return texts;
  }
  // A listed job logged before its texts were kept as engraved: its runs.
  const std::string sql = "SELECT r.first_text FROM " + Table(link->Dialect(), "serial_runs") +
                          " AS r JOIN " + Table(link->Dialect(), "jobs") +
                          " AS j ON j.id = r.job_id WHERE r.job_id = " +
                          Parameter(link->Dialect(), 1) + " AND j.serial_format = " +
                          Parameter(link->Dialect(), 2);
  if (auto failed = link->ForEachRow(sql, {id, std::string(kListedFormat)},
                                     [&texts](const GuardRow& row) {
                                       texts.push_back(row.Text(0));
                                     })) {
    return Explain(*failed);
  }
  return texts;
}

LogResult<std::optional<Serial>> RegistryCore::NextSerial(const SerialTexts& texts) const {
  auto next = NextSerialNow(texts);
  return next ? next : LogResult<std::optional<Serial>>(Explain(next.error()));
}

LogResult<std::optional<Serial>> RegistryCore::NextSerialNow(const SerialTexts& texts) const {
  GuardConnection* link = Link();
  if (!link) {
    return NoSerial();
  }
  const GuardLayout& layout = Layout();
  // From the newest job backwards: the newest of the format is found at once when
  // the log goes on with it, as it does.
  const std::string sql = NewestOfFormatSql(link->Dialect(), layout.format_column,
                                            layout.digits_column, layout.has_states);
  std::optional<Serial> newest_last;
  if (auto failed = link->ForEachRow(
          sql, {texts.Format().Template(), static_cast<std::int64_t>(texts.Width())},
          [&newest_last](const GuardRow& row) { newest_last = row.Int(0); })) {
    return *failed;
  }
  if (!newest_last) {
    return NoSerial();
  }
  return NextFreeSerial(texts, *newest_last,
                        [this](const TextRun& run) { return Candidates({run}); });
}

LogResult<RegistryCore::Inserted> RegistryCore::InsertJob(const std::string& insert_sql,
                                                          const std::vector<SqlValue>& values,
                                                          const JobRecord& record) {
  GuardConnection& link = *Link();
  // A job whose texts its format does not give would be logged without runs: it
  // would guard none of the texts it engraves. A listed job brings its texts.
  if (record.IsListed() && (record.plate_count <= 0 ||
                            record.texts.size() != static_cast<std::size_t>(record.plate_count))) {
    return LogError{LogProblem::Failed, link.Name() + ": the listed job from " +
                                            record.first_serial + " to " + record.last_serial +
                                            " came without its texts"};
  }
  if (!record.IsListed() && record.plate_count > 0 &&
      !(record.FirstValue() && record.LastValue())) {
    return LogError{LogProblem::Failed, link.Name() + ": the serials " + record.first_serial +
                                            " to " + record.last_serial +
                                            " are not texts of the format " + record.serial_format};
  }
  Inserted inserted;
  if (auto failed = link.ForEachRow(
          insert_sql, values, [&inserted](const GuardRow& row) { inserted.id = row.Int(0); })) {
    return *failed;
  }
  inserted.rows = 1;
  const std::vector<TextRun> runs =
      record.plate_count > 0 ? RunsOf(record) : std::vector<TextRun>{};
  if (runs.empty()) {
    return inserted;
  }
  // A few hundred runs a statement: a listed job has one for each of its texts,
  // more than a statement's parameters may number.
  constexpr std::size_t kRunsAStatement = 500;
  for (std::size_t from = 0; from < runs.size(); from += kRunsAStatement) {
    const std::size_t to = std::min(runs.size(), from + kRunsAStatement);
    std::vector<SqlValue> run_values{inserted.id};
    for (std::size_t i = from; i < to; ++i) {
      run_values.emplace_back(static_cast<std::int64_t>(runs[i].first_text.size()));
      run_values.emplace_back(runs[i].first_text);
      run_values.emplace_back(runs[i].last_text);
    }
    auto added = link.Change(RunsInsertSql(link.Dialect(), to - from), run_values);
    if (!added) {
      return added.error();
    }
    inserted.rows += added.value();
  }
  if (record.IsListed() && Layout().has_listed_texts) {
    // Not counted in rows: these are the record's, not the guard's.
    constexpr std::size_t kTextsAStatement = 500;
    for (std::size_t from = 0; from < record.texts.size(); from += kTextsAStatement) {
      const std::size_t to = std::min(record.texts.size(), from + kTextsAStatement);
      std::vector<SqlValue> text_values{inserted.id};
      for (std::size_t i = from; i < to; ++i) {
        text_values.emplace_back(static_cast<std::int64_t>(i + 1));
        text_values.emplace_back(record.texts[i]);
      }
      auto added = link.Change(ListedTextsInsertSql(link.Dialect(), to - from), text_values);
      if (!added) {
        return added.error();
      }
    }
  }
  return inserted;
}

}  // namespace serial_engraver::joblog
