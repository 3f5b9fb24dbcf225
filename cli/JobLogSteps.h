// What the command line does with the job log: the check for serials engraved
// before (ahead of any write), the record of a written job (after it), the CSV
// export, and the command line's words for the log's problems.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "generator/JobSettings.h"
#include "generator/PreparedJob.h"
#include "joblog/FileDigest.h"
#include "joblog/JobRecord.h"
#include "joblog/LogError.h"

namespace serial_engraver {

// The operator's words for why the log could not be used, with its detail.
[[nodiscard]] std::string LogProblemWords(const joblog::LogError& error);

enum class RepeatCheck {
  Clear,      // no logged job shares a serial with this one (or repeats are allowed)
  Repeated,   // refused: the earlier jobs are named on err
  Unchecked,  // the log could not be read: a warning is on err
};

// Checks the job's serials against every logged job. The log is only read: a
// missing log is not made. allow_repeat turns a repeat into a note on err.
[[nodiscard]] RepeatCheck CheckRepeats(const std::filesystem::path& log, const PreparedJob& job,
                                       bool allow_repeat, std::ostream& err);

// Adds the record of a written job; on failure tells err in plain words that the
// log was not updated and why, and gives false.
[[nodiscard]] bool RecordJob(const std::filesystem::path& log, const JobSettings& entries,
                             const PreparedJob& job, const joblog::FileDigest& digest,
                             const std::string& output_name, std::ostream& err);

// Every logged job, oldest first; on failure tells err and gives nothing.
[[nodiscard]] std::optional<std::vector<joblog::JobRecord>> ReadWholeLog(
    const std::filesystem::path& log, std::ostream& err);

// The log file the command line uses: --log PATH, else the default location.
[[nodiscard]] std::optional<std::filesystem::path> LogPathFor(
    const std::optional<std::string>& given);

}  // namespace serial_engraver
