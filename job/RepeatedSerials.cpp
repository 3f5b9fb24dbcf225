/*
 * Finds which serials of a new job earlier logged jobs engraved, comparing texts as engraved, and
 * merges them into sorted, disjoint ranges. The earlier jobs are kept only when some serial
 * repeats.
 */
#include "job/RepeatedSerials.h"

#include <algorithm>

#include "joblog/GuardAnswer.h"
#include "joblog/SharedTexts.h"

namespace serial_engraver::job {

// Ranges are inclusive: {19995, 20009} counts 15 serials.
std::int64_t RepeatedSerials::count() const {
  std::int64_t serials = 0;
  for (const joblog::SerialRange& range : ranges) {
    serials += range.last - range.first + 1;
  }
  return serials;
}

RepeatedSerials FindRepeats(joblog::SerialRange job, std::vector<joblog::JobRecord> earlier,
                            const SerialTexts& texts) {
  std::vector<joblog::SerialRange> overlaps;
  for (const joblog::JobRecord& record : earlier) {
    if (record.IsListed()) {
      // The listed texts the guard found, each read with this job's format.
      for (const std::string& text : record.found_texts) {
        // A found text that this job's format does not read, or whose number falls outside the
        // job's range, is no repeat; one that does becomes a range of one serial.
        const auto n = texts.MatchCompared(ComparedText(text));
        if (n && static_cast<joblog::Serial>(*n) >= job.first &&
            static_cast<joblog::Serial>(*n) <= job.last) {
          overlaps.push_back({static_cast<joblog::Serial>(*n), static_cast<joblog::Serial>(*n)});
        }
      }
      continue;
    }
    const auto first = record.FirstValue();
    const auto last = record.LastValue();
    const auto theirs = record.Texts();
    // A record with no plates, or without both end values and texts, cannot overlap and is
    // skipped.
    if (record.plate_count <= 0 || !first || !last || !theirs) {
      continue;
    }
    for (const joblog::SerialRange& shared :
         joblog::SharedNumbers(texts, job, *theirs, {*first, *last})) {
      overlaps.push_back(shared);
    }
  }
  std::sort(overlaps.begin(), overlaps.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  RepeatedSerials repeated{{}, std::move(earlier), texts, nullptr};
  for (const joblog::SerialRange& range : overlaps) {
    // Sorted by first, so a range that overlaps or touches the last one extends it: {5, 7} then
    // {8, 9} gives {5, 9}.
    if (!repeated.ranges.empty() && range.first <= repeated.ranges.back().last + 1) {
      repeated.ranges.back().last = std::max(repeated.ranges.back().last, range.last);
    } else {
      repeated.ranges.push_back(range);
    }
  }
  // No repeats: the earlier jobs are dropped with them.
  if (repeated.ranges.empty()) {
    repeated.earlier.clear();
  }
  return repeated;
}

RepeatedSerials FindRepeats(joblog::SerialRange job, std::vector<joblog::JobRecord> earlier,
                            const PreparedJob& prepared) {
  if (!prepared.IsListed()) {
    return FindRepeats(job, std::move(earlier), prepared.serials);
  }
  RepeatedSerials repeated{{}, std::move(earlier), prepared.serials, prepared.listed};
  // Ranges of one text each: two listed texts side by side say nothing of those between.
  for (joblog::Serial place = job.first; place <= job.last; ++place) {
    const std::string compared = ComparedText(repeated.Text(place));
    if (std::any_of(repeated.earlier.begin(), repeated.earlier.end(),
                    [&compared](const joblog::JobRecord& record) {
                      return joblog::HoldsText(record, compared);
                    })) {
      repeated.ranges.push_back({place, place});
    }
  }
  if (repeated.ranges.empty()) {
    repeated.earlier.clear();
  }
  return repeated;
}

std::string RepeatedSerials::Text(joblog::Serial serial) const {
  if (listed) {
    // Listed serials are places counted from 1, so serial 1 is the first listed text.
    return (*listed)[static_cast<std::size_t>(serial - 1)];
  }
  return SerialText(serial, texts);
}

std::string SerialText(joblog::Serial serial, const SerialTexts& texts) {
  return texts.Text(static_cast<std::uint64_t>(serial));
}

}  // namespace serial_engraver::job
