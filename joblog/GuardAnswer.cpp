#include "joblog/GuardAnswer.h"

#include <algorithm>
#include <set>

#include "generator/JobLimits.h"
#include "serial/SerialFormat.h"
#include "joblog/SharedTexts.h"

namespace serial_engraver::joblog {
namespace {

// Beyond every number a text can hold (15 digits): what a text that no number gives reads as.
constexpr std::uint64_t kNoNumber = 1'000'000'000'000'000'000;

// A listed job's runs as the log keeps them: one text each, its count of them,
// none twice, its first and last text among them. What the texts between were
// is known only from these runs.
std::optional<LogError> CheckListedRuns(const JobRecord& record, const std::vector<KeptRun>& kept,
                                        const std::string& log) {
  std::set<std::string> texts;
  bool agree = record.plate_count > 0 &&
               kept.size() == static_cast<std::size_t>(record.plate_count);
  for (const KeptRun& run : kept) {
    agree = agree && run.first_text == run.last_text &&
            run.length == static_cast<std::int64_t>(run.first_text.size()) &&
            texts.insert(run.first_text).second;
  }
  agree = agree && texts.contains(ComparedText(record.first_serial)) &&
          texts.contains(ComparedText(record.last_serial));
  if (agree) {
    return std::nullopt;
  }
  return LogError{LogProblem::Corrupt, log + ": job " + std::to_string(record.id) +
                                           " lists " + std::to_string(record.plate_count) +
                                           " texts from " + record.first_serial + " to " +
                                           record.last_serial + " but the log keeps " +
                                           std::to_string(kept.size()) +
                                           " runs that are not those texts as they were written"};
}

}  // namespace

bool HoldsText(const JobRecord& theirs, const std::string& compared) {
  if (theirs.IsListed()) {
    return std::binary_search(theirs.found_texts.begin(), theirs.found_texts.end(), compared);
  }
  const std::optional<SerialTexts> texts = theirs.Texts();
  const auto first = theirs.FirstValue();
  const auto last = theirs.LastValue();
  if (!texts || !first || !last) {
    return false;
  }
  const Serial n = static_cast<Serial>(texts->MatchCompared(compared).value_or(kNoNumber));
  return n >= *first && n <= *last;
}

std::vector<TextRun> RunsOf(const JobRecord& record) {
  if (record.IsListed()) {
    // A run of one text each; first and last name the text's place in the list.
    std::vector<TextRun> runs;
    std::uint64_t place = 0;
    for (const std::string& text : record.texts) {
      ++place;
      runs.push_back({place, place, ComparedText(text), ComparedText(text)});
    }
    return runs;
  }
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
    if (record.IsListed()) {
      // A listed job keeps a run of one text for each of its texts.
      for (const auto& [job, run] : held) {
        if (job == record.id && run.first_text != run.last_text) {
          return LogError{LogProblem::Corrupt, log + ": job " + std::to_string(record.id) +
                                                   " was listed but holds the run " +
                                                   run.first_text + " to " + run.last_text};
        }
      }
      continue;
    }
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
  if (record.IsListed()) {
    return CheckListedRuns(record, kept, log);
  }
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
  if (record.IsListed() || std::any_of(candidates.begin(), candidates.end(),
                                       [](const JobRecord& c) { return c.IsListed(); })) {
    // A text at a time where either side is a list: each listed text is read
    // with the other side's format, or found among its texts.
    for (JobRecord& candidate : candidates) {
      if (record.IsListed() ? std::any_of(record.texts.begin(), record.texts.end(),
                                          [&candidate](const std::string& text) {
                                            return HoldsText(candidate, ComparedText(text));
                                          })
          : candidate.IsListed() ? std::any_of(candidate.found_texts.begin(),
                                                            candidate.found_texts.end(),
                                               [&record](const std::string& text) {
                                                 return HoldsText(record, text);
                                               })
                                 : !SharingAmong(record, {candidate}).empty()) {
        sharing.push_back(std::move(candidate));
      }
    }
    return sharing;
  }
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
    if (HoldsText(candidate, compared)) {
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
      if (holder.IsListed() && HoldsText(holder, text)) {
        past = std::max(past, candidate + 1);  // a listed job holds this one text
        continue;
      }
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
