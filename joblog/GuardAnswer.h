// The guard's answer from the jobs its index found, the same for every kind of
// log: which candidates engrave a text of a job, which hold one text, and
// whether the runs a log keeps for a job are the runs of its texts (a run that
// is not is damage, never an answer).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generator/SerialTexts.h"
#include "joblog/JobRecord.h"
#include "joblog/LogError.h"

namespace serial_engraver::joblog {

// The runs of a record's texts; none for a job without plates.
[[nodiscard]] std::vector<TextRun> RunsOf(const JobRecord& record);

// A run as a log keeps it, with its job's id.
using HeldRun = std::pair<std::int64_t, TextRun>;

// Damage when any run held for a candidate is not one of the runs of its texts;
// log names the log in the message.
[[nodiscard]] std::optional<LogError> CheckHeldRuns(const std::vector<JobRecord>& candidates,
                                                    const std::vector<HeldRun>& held,
                                                    const std::string& log);

// The candidates that engraved at least one text that record engraves, in
// their order.
[[nodiscard]] std::vector<JobRecord> SharingAmong(const JobRecord& record,
                                                  std::vector<JobRecord> candidates);

// The candidates that engraved text, in their order.
[[nodiscard]] std::vector<JobRecord> HoldingAmong(std::string_view text,
                                                  std::vector<JobRecord> candidates);

}  // namespace serial_engraver::joblog
