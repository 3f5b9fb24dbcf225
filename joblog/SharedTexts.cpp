/*
 * Finds which texts two jobs both engrave, run against run. ForEachShared narrows a pair of runs
 * to the byte range of texts both can hold, then lists mine's numbers in it. It steps through the
 * numbers directly when the formats match, and otherwise builds the smaller run's texts and reads
 * them back with the other format. RunsShareAText stops at the first match. SharedNumbers collects
 * every match over all run pairs and merges them into ranges.
 */
#include "joblog/SharedTexts.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace serial_engraver::joblog {
namespace {

// Calls found(n) for every number n of mine's run whose text theirs engraves in
// their run; stops early when found returns false.
template <typename Found>
void ForEachShared(const SerialTexts& mine, const TextRun& mine_run, const SerialTexts& theirs,
                   const TextRun& their_run, Found found) {
  // Texts of different lengths never compare equal, so such runs share nothing.
  if (mine_run.first_text.size() != their_run.first_text.size()) {
    return;
  }
  // Both runs rise in byte order, so only texts from the later first to the earlier last can be in
  // both. low and high refer to the runs' own strings.
  const std::string& low = std::max(mine_run.first_text, their_run.first_text);
  const std::string& high = std::min(mine_run.last_text, their_run.last_text);
  if (low > high) {
    return;
  }
  // One format: a text of one length is one number's, so the numbers overlap.
  if (mine.Format().Template() == theirs.Format().Template()) {
    // The intersection of the number ranges: runs over 5..20 and 12..30 give 12..20.
    const std::uint64_t from = std::max(mine_run.first, their_run.first);
    const std::uint64_t to = std::min(mine_run.last, their_run.last);
    for (std::uint64_t n = from; n <= to; ++n) {
      if (!found(n)) {
        return;
      }
    }
    return;
  }
  // Otherwise the texts of the smaller run in the overlap, read with the other format.
  if (mine_run.last - mine_run.first <= their_run.last - their_run.first) {
    for (std::uint64_t n = mine_run.first; n <= mine_run.last; ++n) {
      const std::string text = mine.Compared(n);
      if (text < low || text > high) {
        continue;
      }
      const auto m = theirs.MatchCompared(text);
      if (m && *m >= their_run.first && *m <= their_run.last && !found(n)) {
        return;
      }
    }
    return;
  }
  // Here theirs is walked, and the match in mine is what found gets.
  for (std::uint64_t m = their_run.first; m <= their_run.last; ++m) {
    const std::string text = theirs.Compared(m);
    if (text < low || text > high) {
      continue;
    }
    const auto n = mine.MatchCompared(text);
    if (n && *n >= mine_run.first && *n <= mine_run.last && !found(*n)) {
      return;
    }
  }
}

}  // namespace

bool RunsShareAText(const SerialTexts& mine, const TextRun& mine_run, const SerialTexts& theirs,
                    const TextRun& their_run) {
  bool shared = false;
  // Returning false stops the walk at the first shared text.
  ForEachShared(mine, mine_run, theirs, their_run, [&shared](std::uint64_t) {
    shared = true;
    return false;
  });
  return shared;
}

std::vector<SerialRange> SharedNumbers(const SerialTexts& mine, SerialRange mine_range,
                                       const SerialTexts& theirs, SerialRange their_range) {
  std::vector<Serial> numbers;
  // Both ranges are cast to unsigned below, so a negative first gives no numbers.
  if (mine_range.first < 0 || their_range.first < 0) {
    return {};
  }
  const auto mine_runs = mine.Runs(static_cast<std::uint64_t>(mine_range.first),
                                   static_cast<std::uint64_t>(mine_range.last));
  const auto their_runs = theirs.Runs(static_cast<std::uint64_t>(their_range.first),
                                      static_cast<std::uint64_t>(their_range.last));
  // One number can be found through more than one pair of runs. Sorting and merging on n <= last +
  // 1 joins neighbours and also absorbs repeats: 3,4,4,5,8 gives 3..5 and 8..8.
  for (const TextRun& mine_run : mine_runs) {
    for (const TextRun& their_run : their_runs) {
      ForEachShared(mine, mine_run, theirs, their_run, [&numbers](std::uint64_t n) {
        numbers.push_back(static_cast<Serial>(n));
        return true;
      });
    }
  }
  std::sort(numbers.begin(), numbers.end());
  std::vector<SerialRange> ranges;
  for (const Serial n : numbers) {
    if (!ranges.empty() && n <= ranges.back().last + 1) {
      ranges.back().last = std::max(ranges.back().last, n);
    } else {
      ranges.push_back({n, n});
    }
  }
  return ranges;
}

}  // namespace serial_engraver::joblog
