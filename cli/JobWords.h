// The command line's words, in English, for what the job pipeline gives back as
// values: why the log could not be used, serials engraved before, and a file that
// could not be written.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "job/AtomicFile.h"
#include "job/ImportLog.h"
#include "job/JobStateChange.h"
#include "job/RepeatedSerials.h"
#include "joblog/LogError.h"

namespace serial_engraver {

// Why the log could not be used, with its detail: "the disk is full (jobs.sqlite: ...)".
[[nodiscard]] std::string LogProblemWords(const joblog::LogError& error);

// "the job log "/path/jobs.sqlite"", or "the job log on the server
// "user@host:5432/db"" for a registry on a server, named without its password.
[[nodiscard]] std::string JobLogName(const std::filesystem::path& log);

// "the job log "/x/jobs.sqlite" does not exist", or "... has no registry tables
// (the database holds no job log)" for a server.
[[nodiscard]] std::string MissingLogWords(const std::filesystem::path& log);

// Why a job in that state is not marked void (release false) or released.
[[nodiscard]] std::string WrongStateWords(const job::WrongState& wrong, bool release);

// Why plates of job were not made void (a refusal other than NoSuchJob): "plate
// 9 is not a plate of job 41, which has plates 1 to 6".
[[nodiscard]] std::string PlateVoidRefusalWords(const joblog::PlateVoidAnswer& answer,
                                                std::int64_t job);

// A job refused because the log could not guard its serials: the log, why, that
// nothing was written and what to do.
[[nodiscard]] std::string LogRefusalWords(const joblog::LogError& error,
                                          const std::optional<std::filesystem::path>& log);

// "45", "19995 to 20009", "1 to 3, 7 and 9": the repeated serials as engraved.
[[nodiscard]] std::string RepeatedSerialsWords(const job::RepeatedSerials& repeated);

// The lines naming serials engraved before and the jobs that engraved them;
// `allowed` tells whether they are written again anyway (--allow-repeat).
void WriteRepeatWords(std::ostream& err, std::string_view command,
                      const job::RepeatedSerials& repeated, bool allowed);

// The lines naming serials another run took after this job was checked, and
// the jobs that hold them; nothing was written.
void WriteTakenWords(std::ostream& err, std::string_view command,
                     const job::RepeatedSerials& taken);

// Why an import was not attempted, and what to give instead.
[[nodiscard]] std::string ImportRefusalWords(job::ImportRefusal refusal);

// The lines naming every job of the station's file whose numbers other jobs
// hold, and those jobs (of the registry, or of the file before it); `allowed`
// tells whether they are copied anyway, as agreed repeats (--allow-repeat).
void WriteImportClashWords(std::ostream& err, std::string_view command,
                           const std::filesystem::path& file,
                           const std::vector<joblog::ImportClash>& clashes, bool allowed);

// One line per job of the file, in its order: the registry job it is now
// ("file job 3 is registry job 17"), and whether an earlier import copied it.
void WriteImportedJobs(std::ostream& out, const std::vector<joblog::ImportedJob>& jobs);

// "copied 3 jobs from the job log "a.sqlite" to the job log on the server
// "user@host:5432/db"", with the jobs copied before.
[[nodiscard]] std::string ImportSummaryWords(const std::vector<joblog::ImportedJob>& jobs,
                                             const std::filesystem::path& file,
                                             const std::filesystem::path& registry);

// Why the target cannot be written: "the folder \"x\" does not exist".
[[nodiscard]] std::string TargetProblemWords(TargetProblem problem,
                                             const std::filesystem::path& folder);

// One sentence for a failed write of `what` ("program", "preview", "job log").
[[nodiscard]] std::string WriteFailureWords(const WriteFailure& failure, std::string_view what);

}  // namespace serial_engraver
