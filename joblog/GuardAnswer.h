// The guard's answer from the jobs its index found, the same for every kind of
// log: which candidates engrave a text of a job, which hold one text, and
// whether the runs a log keeps for a job are the runs of its texts (a run that
// is not is damage, never an answer).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "serial/SerialTexts.h"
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

// One run of texts as a log keeps it for a job: its length and texts.
struct KeptRun {
  std::int64_t length = 0;
  std::string first_text;
  std::string last_text;
};

// Damage unless the runs a log keeps for record are exactly the runs of its
// texts (none for a job without plates): a run deleted or changed by another
// program would let the guard pass over texts the job engraved.
[[nodiscard]] std::optional<LogError> CheckJobRuns(const JobRecord& record,
                                                   const std::vector<KeptRun>& kept,
                                                   const std::string& log);

// True when theirs, a logged job, engraved the text compared (spaces aside):
// read with their format within their range, or, for a listed job, among the
// texts the guard found for it (compared and sorted, as Sharing and Holding
// give them).
[[nodiscard]] bool HoldsText(const JobRecord& theirs, const std::string& compared);

// The candidates that engraved at least one text that record engraves, in
// their order.
[[nodiscard]] std::vector<JobRecord> SharingAmong(const JobRecord& record,
                                                  std::vector<JobRecord> candidates);

// The candidates that engraved text, read as a person reads it (its spaces
// aside), in their order.
[[nodiscard]] std::vector<JobRecord> HoldingAmong(std::string_view text,
                                                  std::vector<JobRecord> candidates);

// The number to start from after newest_last, the last number of the newest job
// of texts' format and width: the first whose text no job holds, moving past the
// numbers the holders share with it in one step. holders_of gives the jobs that
// may hold a text (a run of one text), as the log's index finds them. Nothing when
// the number would no longer fit the width, 15 digits or the text's length limit.
[[nodiscard]] LogResult<std::optional<Serial>> NextFreeSerial(
    const SerialTexts& texts, Serial newest_last,
    const std::function<LogResult<std::vector<JobRecord>>(const TextRun&)>& holders_of);

}  // namespace serial_engraver::joblog
