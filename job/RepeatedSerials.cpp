#include "job/RepeatedSerials.h"

#include <algorithm>

#include "joblog/SharedTexts.h"

namespace serial_engraver::job {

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
    const auto first = record.FirstValue();
    const auto last = record.LastValue();
    const auto theirs = record.Texts();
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
  RepeatedSerials repeated{{}, std::move(earlier), texts};
  for (const joblog::SerialRange& range : overlaps) {
    if (!repeated.ranges.empty() && range.first <= repeated.ranges.back().last + 1) {
      repeated.ranges.back().last = std::max(repeated.ranges.back().last, range.last);
    } else {
      repeated.ranges.push_back(range);
    }
  }
  if (repeated.ranges.empty()) {
    repeated.earlier.clear();
  }
  return repeated;
}

std::string SerialText(joblog::Serial serial, const SerialTexts& texts) {
  return texts.Text(static_cast<std::uint64_t>(serial));
}

}  // namespace serial_engraver::job
