// The job log's share of one job (open for writing, reserve, confirm) on an
// empty log and on one of 1,000,000 jobs: the guard's checks before a job must
// not make a large log's job slower. Also the full check's own time on the large
// log, which runs only when something calls for it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "joblog/JobLog.h"
#include "tests/support/SampleRecord.h"

namespace {

namespace fs = std::filesystem;
using serial_engraver::joblog::Creation;
using serial_engraver::joblog::JobLog;
using serial_engraver::joblog::JobRecord;

// The sample job's record for the plates first to first + count - 1.
JobRecord Plates(std::int64_t first, std::int64_t count) {
  JobRecord record = serial_engraver::joblog::SampleRecord();
  record.first_serial = std::to_string(first);
  record.last_serial = std::to_string(first + count - 1);
  record.plate_count = count;
  return record;
}

void Run(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    throw std::runtime_error(message != nullptr ? message : sql);
  }
}

// A log of `jobs` written jobs of ten plates each, 10 to 10 * jobs + 9, made
// once per size, as if this program had logged them.
fs::path LogOf(std::int64_t jobs) {
  static std::map<std::int64_t, fs::path> made;
  if (const auto found = made.find(jobs); found != made.end()) {
    return found->second;
  }
  const fs::path folder = fs::temp_directory_path() / ("registry-bench-" + std::to_string(jobs));
  fs::remove_all(folder);
  const fs::path path = folder / "jobs.sqlite";
  { (void)JobLog::Open(path, Creation::IfMissing); }
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  Run(db, "BEGIN");
  const std::string insert =
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
      std::to_string(jobs) +
      ") INSERT INTO jobs (time, first_serial, last_serial, first_value, last_value,"
      " plate_count, text_height, depth, safe_z, feed_rate, orientation, z_direction,"
      " arc_codes, controller, output_path, file_size, sha256, program_version, user_name,"
      " host_name) SELECT '2026-05-04T13:02:11Z', i * 10, i * 10 + 9, i * 10, i * 10 + 9, 10,"
      " '0.124', '.002', '.050', '10', 2, 'plus', 'standard', 'standard', '/jobs/p.gc', 1,"
      " 'a', 'bench', 'bench', 'bench' FROM n";
  if (jobs > 0) {
    Run(db, insert.c_str());
    Run(db,
        "INSERT INTO serial_runs SELECT id, length(first_serial), first_serial, last_serial "
        "FROM jobs");
  }
  Run(db, "UPDATE job_changes SET by_this_program = by_anyone");
  Run(db, "COMMIT");
  sqlite3_close(db);
  // The first open checks the whole log once (the file was written here) and
  // keeps its stamp: its time is the full check's.
  const auto began = std::chrono::steady_clock::now();
  { (void)JobLog::Open(path, Creation::IfMissing); }
  const auto took = std::chrono::steady_clock::now() - began;
  std::fprintf(stderr, "full check of a log of %lld jobs: %.2f s\n", static_cast<long long>(jobs),
               std::chrono::duration<double>(took).count());
  made.emplace(jobs, path);
  return path;
}

void BM_OneJob(benchmark::State& state) {
  const std::int64_t jobs = state.range(0);
  const fs::path path = LogOf(jobs);
  // Every job of every repetition takes new serials above the logged ones.
  static std::map<std::int64_t, std::int64_t> next_of;
  std::int64_t& next = next_of.try_emplace(jobs, 10 * jobs + 1000).first->second;
  for (auto _ : state) {
    auto log = JobLog::Open(path, Creation::IfMissing);
    if (!log) {
      state.SkipWithError(log.error().detail.c_str());
      return;
    }
    const JobRecord job = Plates(next, 10);
    next += 10;
    auto reserved = log->Reserve(job, {}, false);
    if (!reserved || reserved->id == 0) {
      state.SkipWithError(reserved ? "the serials are held" : reserved.error().detail.c_str());
      return;
    }
    if (auto failed = log->Confirm(reserved->id, job)) {
      state.SkipWithError(failed->detail.c_str());
      return;
    }
  }
}
BENCHMARK(BM_OneJob)->Arg(0)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
