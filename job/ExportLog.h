// The whole job log as CSV, for an auditor or a spreadsheet: read in one go and
// written to a file replaced in one step, or to a stream.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <variant>

#include "job/AtomicFile.h"
#include "job/JobRequest.h"
#include "joblog/LogError.h"

namespace serial_engraver::job {

struct Exported {
  std::size_t jobs = 0;
  std::size_t texts = 0;  // rows of texts, with ExportForm::Texts
};

// A row per job, or a row per text (its job, plate, load, slot and state).
enum class ExportForm { Jobs, Texts };

// The log could not be read (LogError), the CSV could not be written
// (WriteFailure), or it was (Exported).
using ExportOutcome = std::variant<joblog::LogError, WriteFailure, Exported>;

[[nodiscard]] ExportOutcome ExportLog(const std::optional<std::filesystem::path>& log,
                                      const Destination& csv,
                                      ExportForm form = ExportForm::Jobs);

}  // namespace serial_engraver::job
