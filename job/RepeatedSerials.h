// Which serials of a job logged jobs engraved before, exactly: the overlaps of
// the job's range with every earlier job's, merged and in order, so that the
// operator is told "19995 to 20009", not the whole job's range.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "generator/PreparedJob.h"
#include "joblog/JobDescription.h"
#include "serial/SerialTexts.h"
#include "joblog/JobRecord.h"

namespace serial_engraver::job {

struct RepeatedSerials {
  std::vector<joblog::SerialRange> ranges;  // disjoint, rising, not touching
  std::vector<joblog::JobRecord> earlier;   // the jobs that engraved them, oldest first
  SerialTexts texts{SerialFormat(), 0};     // the job's texts: serials are named as engraved
  // A listed job's texts: its serials are its plates' places, each repeat a range of one.
  std::shared_ptr<const std::vector<std::string>> listed;

  // Serial as engraved: the format's text round the number, or the listed text.
  [[nodiscard]] std::string Text(joblog::Serial serial) const;

  [[nodiscard]] bool empty() const { return ranges.empty(); }
  // How many serials repeat.
  [[nodiscard]] std::int64_t count() const;
};

// The serials of `job`, engraved as `texts`, whose texts the earlier jobs engraved.
[[nodiscard]] RepeatedSerials FindRepeats(joblog::SerialRange job,
                                          std::vector<joblog::JobRecord> earlier,
                                          const SerialTexts& texts);

// The same for a job's texts as PrepareJob made them: a listed job's texts are
// each looked up in the earlier jobs, a counted job's as above.
[[nodiscard]] RepeatedSerials FindRepeats(joblog::SerialRange job,
                                          std::vector<joblog::JobRecord> earlier,
                                          const PreparedJob& prepared);

// A serial as it is engraved: the format's text round its number.
[[nodiscard]] std::string SerialText(joblog::Serial serial, const SerialTexts& texts);

}  // namespace serial_engraver::job
