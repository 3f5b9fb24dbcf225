// What copying a station's job log file into the server's registry gives back:
// where each of the file's jobs went, and the jobs whose engraved texts other
// jobs hold already.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "joblog/JobRecord.h"
#include "joblog/LogError.h"
#include "joblog/Registry.h"

namespace serial_engraver::joblog {

// One job of the file and its number in the registry.
struct ImportedJob {
  std::int64_t file_id = 0;
  std::int64_t registry_id = 0;
  bool earlier = false;  // copied by an earlier import
  bool repeat = false;   // copied as an agreed repeat of the holders' texts
  bool moved_on = false;  // copied before, and given the state the station's job moved on to
  std::string state;      // the state of the registry's copy now
};

// A job of the file whose texts other jobs engraved: jobs of the registry (their
// registry numbers) or jobs of the same file copied before it (their file
// numbers), each oldest first.
struct ImportClash {
  JobRecord job;  // as the file has it, with its file number
  std::vector<JobRecord> registry_holders;
  std::vector<JobRecord> file_holders;
};

struct ImportReport {
  std::vector<ImportedJob> jobs;     // in the file's order; empty when nothing was copied
  std::vector<ImportClash> clashes;  // in the file's order
  bool copied = false;  // false: refused for its clashes, the registry as it was
};

// How the registry names a job copied from a file: the station that wrote it
// and its number in that file, which confirming or voiding the job there never
// changes, so an import run again finds the jobs it copied before.
[[nodiscard]] std::string ImportSource(const JobRecord& file_job);

// Opens the registry on the server uri names (refused when it has no tables)
// and copies file_jobs, with the plates made void on their own among them, into
// it: ServerJobLog::Import.
[[nodiscard]] LogResult<ImportReport> ImportIntoServer(const std::string& uri,
                                                       const std::vector<JobRecord>& file_jobs,
                                                       const std::vector<PlateVoid>& voided,
                                                       bool allow_repeat,
                                                       std::function<void()> waiting = {});

}  // namespace serial_engraver::joblog
