// Which serials of a job logged jobs engraved before, exactly: the overlaps of
// the job's range with every earlier job's, merged and in order, so that the
// operator is told "19995 to 20009", not the whole job's range.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "joblog/JobDescription.h"
#include "serial/SerialTexts.h"
#include "joblog/JobRecord.h"

namespace serial_engraver::job {

struct RepeatedSerials {
  std::vector<joblog::SerialRange> ranges;  // disjoint, rising, not touching
  std::vector<joblog::JobRecord> earlier;   // the jobs that engraved them, oldest first
  SerialTexts texts{SerialFormat(), 0};     // the job's texts: serials are named as engraved

  [[nodiscard]] bool empty() const { return ranges.empty(); }
  // How many serials repeat.
  [[nodiscard]] std::int64_t count() const;
};

// The serials of `job`, engraved as `texts`, whose texts the earlier jobs engraved.
[[nodiscard]] RepeatedSerials FindRepeats(joblog::SerialRange job,
                                          std::vector<joblog::JobRecord> earlier,
                                          const SerialTexts& texts);

// A serial as it is engraved: the format's text round its number.
[[nodiscard]] std::string SerialText(joblog::Serial serial, const SerialTexts& texts);

}  // namespace serial_engraver::job
