#include "joblog/GuardAnswer.h"

#include <algorithm>

#include "generator/JobLimits.h"
#include "serial/SerialFormat.h"
#include "joblog/SharedTexts.h"

namespace serial_engraver::joblog {
namespace {

// Beyond every number a text can hold (15 digits): what a text that no number gives reads as.
constexpr std::uint64_t kNoNumber = 1'000'000'000'000'000'000;

}  // namespace

std::vector<TextRun> RunsOf(const JobRecord& record) {
  const std::optional<SerialTexts> texts = record.Texts();
  const std::optional<Serial> first = record.FirstValue();
  const std::optional<Serial> last = record.LastValue();
  if (record.plate_count <= 0 || !texts || !first || !last || *first > *last) {
    return {};
  }
  return texts->Runs(static_cast<std::uint64_t>(*first), static_cast<std::uint64_t>(*last));
}

std::optional<LogError> CheckHeldRuns(const std::vector<JobRecord>& candidates,
                                      const std::vector<HeldRun>& held, const std::string& log) {
  for (const JobRecord& record : candidates) {
    // A run the job's texts do not have is damage: the guard would answer for
    // texts the job never engraved, or miss ones it did.
    const std::vector<TextRun> own = RunsOf(record);
    for (const auto& [job, run] : held) {
      const bool known = std::any_of(own.begin(), own.end(), [&run](const TextRun& mine) {
        return mine.first_text == run.first_text && mine.last_text == run.last_text;
      });
      if (job == record.id && !known) {
        return LogError{LogProblem::Corrupt, log + ": job " + std::to_string(record.id) +
                                                 " names " + record.first_serial + " to " +
                                                 record.last_serial + " but holds the run " +
                                                 run.first_text + " to " + run.last_text};
      }
    }
  }
  return std::nullopt;
}

std::optional<LogError> CheckJobRuns(const JobRecord& record, const std::vector<KeptRun>& kept,
                                     const std::string& log) {
  const std::vector<TextRun> own = RunsOf(record);
  std::vector<bool> found(own.size(), false);
  bool agree = kept.size() == own.size();
  for (const KeptRun& run : kept) {
    bool known = false;
    for (std::size_t i = 0; i < own.size() && !known; ++i) {
      known = !found[i] && own[i].first_text == run.first_text &&
              own[i].last_text == run.last_text &&
              run.length == static_cast<std::int64_t>(run.first_text.size());
      found[i] = found[i] || known;
    }
    agree = agree && known;
  }
  if (agree) {
    return std::nullopt;
  }
  return LogError{LogProblem::Corrupt,
                  log + ": job " + std::to_string(record.id) + " names " +
                      (record.plate_count > 0 ? record.first_serial + " to " + record.last_serial
                                              : std::string("no plates")) +
                      " but the log keeps " + std::to_string(kept.size()) + " of its " +
                      std::to_string(own.size()) + " runs of texts as they were written"};
}

std::vector<JobRecord> SharingAmong(const JobRecord& record, std::vector<JobRecord> candidates) {
  std::vector<JobRecord> sharing;
  const std::vector<TextRun> runs = RunsOf(record);
  const std::optional<SerialTexts> texts = record.Texts();
  if (runs.empty() || !texts) {
    return sharing;
  }
  for (JobRecord& candidate : candidates) {
    const std::optional<SerialTexts> theirs = candidate.Texts();
    bool shares = false;
    for (const TextRun& their_run : RunsOf(candidate)) {
      for (const TextRun& run : runs) {
        shares = shares || (theirs && RunsShareAText(*texts, run, *theirs, their_run));
      }
    }
    if (shares) {
      sharing.push_back(std::move(candidate));
    }
  }
  return sharing;
}

std::vector<JobRecord> HoldingAmong(std::string_view text, std::vector<JobRecord> candidates) {
  std::vector<JobRecord> holders;
  const std::string compared = ComparedText(text);
  for (JobRecord& candidate : candidates) {
    const std::optional<SerialTexts> texts = candidate.Texts();
    const auto first = candidate.FirstValue();
    const auto last = candidate.LastValue();
    if (!texts || !first || !last) {
      continue;
    }
    const Serial n = static_cast<Serial>(texts->MatchCompared(compared).value_or(kNoNumber));
    if (n >= *first && n <= *last) {
      holders.push_back(std::move(candidate));
    }
  }
  return holders;
}

LogResult<std::optional<Serial>> NextFreeSerial(
    const SerialTexts& texts, Serial newest_last,
    const std::function<LogResult<std::vector<JobRecord>>(const TextRun&)>& holders_of) {
  // The largest number the format can engrave: 15 digits, or its fixed width, and
  // a text of at most kMaxSerialLength characters.
  Serial limit = 999'999'999'999'999;
  if (texts.Width() > 0) {
    limit = 1;
    for (int digit = 0; digit < texts.Width(); ++digit) {
      limit *= 10;
    }
    limit -= 1;
  }
  // Past the newest job, skip over the numbers whose texts logged jobs hold: the
  // jobs whose runs reach over the candidate's text, through the text index as
  // the guard looks, each read exactly; the candidate then moves past the numbers
  // the holders share with it in one step.
  Serial candidate = newest_last + 1;
  while (candidate <= limit) {
    const auto n = static_cast<std::uint64_t>(candidate);
    if (texts.LengthOf(n) > static_cast<std::size_t>(kMaxSerialLength)) {
      break;
    }
    const std::string text = texts.Compared(n);
    auto holders = holders_of({n, n, text, text});
    if (!holders) {
      return holders.error();
    }
    const SerialRange ahead{candidate, std::min(limit, candidate + kMaxPlateCount)};
    Serial past = candidate;
    for (const JobRecord& holder : holders.value()) {
      const std::optional<SerialTexts> theirs = holder.Texts();
      const std::optional<Serial> first = holder.FirstValue();
      const std::optional<Serial> last = holder.LastValue();
      if (!theirs || !first || !last) {
        continue;
      }
      for (const SerialRange& shared : SharedNumbers(texts, ahead, *theirs, {*first, *last})) {
        if (shared.first == candidate) {
          past = std::max(past, shared.last + 1);
        }
      }
    }
    if (past == candidate) {
      return std::optional<Serial>(candidate);
    }
    candidate = past;
  }
  return std::optional<Serial>();
}

}  // namespace serial_engraver::joblog
