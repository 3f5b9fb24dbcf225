// Which texts two jobs both engrave, as a person reads them (spaces aside:
// ComparedText). Each job's compared texts are runs of one length that rise in
// byte order with the number (SerialTexts::Runs); two runs can share a text only
// when their lengths are equal and their first..last texts overlap. Where they
// do, the texts of the smaller run that fall in the overlap are made one by one
// and read back with the other job's format.
#pragma once

#include <vector>

#include "serial/SerialTexts.h"
#include "joblog/JobDescription.h"

namespace serial_engraver::joblog {

// The numbers of mine (within mine_range) whose texts theirs engraves within
// their_range, as disjoint ranges, rising and not touching.
[[nodiscard]] std::vector<SerialRange> SharedNumbers(const SerialTexts& mine, SerialRange mine_range,
                                                     const SerialTexts& theirs,
                                                     SerialRange their_range);

// True when the two runs, of mine and of theirs, share at least one text.
[[nodiscard]] bool RunsShareAText(const SerialTexts& mine, const TextRun& mine_run,
                                  const SerialTexts& theirs, const TextRun& their_run);

}  // namespace serial_engraver::joblog
