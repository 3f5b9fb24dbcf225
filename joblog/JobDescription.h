// From a job's settings to what the log keeps of it: the serials it engraves and,
// once its file is written, the whole record. One description for the window
// and the command line.
#pragma once

#include <optional>
#include <string>

#include "generator/JobSettings.h"
#include "generator/PreparedJob.h"
#include "joblog/FileDigest.h"
#include "joblog/JobRecord.h"

namespace serial_engraver::joblog {

struct SerialRange {
  Serial first = 0;
  Serial last = 0;
};

// The serials the job engraves; nothing for a job without plates. A listed job's
// serials are its plates' places, 1 to its count: its texts are its list's.
[[nodiscard]] std::optional<SerialRange> SerialsOf(const PreparedJob& job);

// A record that names only what the job engraves: its texts, format, width and
// count, for asking the log which jobs engraved the same texts.
[[nodiscard]] JobRecord SerialsRecord(const PreparedJob& job);

// The record of a job whose program was written to output_path: the operator's
// entries, the job PrepareJob made of them and the file's digest; time, user,
// host and version are filled in here.
[[nodiscard]] JobRecord DescribeJob(const JobSettings& entries, const PreparedJob& job,
                                    const FileDigest& digest, const std::string& output_path);

// "1001 to 1010", or "1005" for one plate.
[[nodiscard]] std::string RangeText(const JobRecord& record);

}  // namespace serial_engraver::joblog
