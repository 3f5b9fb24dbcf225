/*
 * Turns the operator's entries and the job PrepareJob made into the JobRecord the log keeps.
 * SerialsRecord fills in only what the job engraves, and DescribeJob starts from it and adds the
 * time, the machine words, the file's digest, the user, host and version, then hands the record to
 * RecordSetup. RangeText shows a record's first and last serial.
 */
#include "joblog/JobDescription.h"

#include <chrono>

#include "Version.h"
#include "joblog/SetupRecord.h"
#include "joblog/Workstation.h"

namespace serial_engraver::joblog {

std::optional<SerialRange> SerialsOf(const PreparedJob& job) {
  // A count of zero or below gives no range; otherwise it runs from plate 1's number to the last
  // plate's.
  if (job.plate_count <= 0) {
    return std::nullopt;
  }
  return SerialRange{static_cast<Serial>(job.PlateNumber(1)),
                     static_cast<Serial>(job.PlateNumber(job.plate_count))};
}

JobRecord SerialsRecord(const PreparedJob& job) {
  JobRecord record;
  // A listed job keeps each plate's text, in order, with kListedFormat as its format and no
  // digits; first and last come from the list's ends.
  if (job.IsListed()) {
    record.serial_format = std::string(kListedFormat);
    record.plate_count = job.plate_count;
    for (int plate = 1; plate <= job.plate_count; ++plate) {
      record.texts.push_back(job.PlateText(plate));
    }
    if (!record.texts.empty()) {
      record.first_serial = record.texts.front();
      record.last_serial = record.texts.back();
    }
    return record;
  }
  // Without a range the serial texts stay empty, but the count, format and digits are still set.
  if (const auto range = SerialsOf(job)) {
    // As engraved: the format's text round the number, its value (leading zeros
    // typed are not engraved) or padded to the fixed width.
    record.first_serial = job.serials.Text(job.first_number);
    record.last_serial = job.serials.Text(static_cast<std::uint64_t>(range->last));
  }
  record.plate_count = job.plate_count;
  // The format with the date of START: the record names the texts without it.
  record.serial_format = job.serials.Format().Template();
  record.digits = job.digits;
  return record;
}

JobRecord DescribeJob(const JobSettings& entries, const PreparedJob& job, const FileDigest& digest,
                      const std::string& output_path) {
  JobRecord record = SerialsRecord(job);
  record.time = IsoUtcTime(std::chrono::system_clock::now());
  record.text_height = job.used_height;
  record.depth = entries.depth;
  record.safe_z = job.safe_z;
  record.feed_rate = job.feed_rate;
  record.orientation = entries.orientation;
  record.z_direction = job.zdirection == ZDirection::Plus ? "plus" : "minus";
  record.arc_codes = job.arcs == ArcSense::Standard ? "standard" : "swapped";
  record.controller = std::string(NameOf(job.controller));
  record.output_path = output_path;
  record.file_size = digest.size;
  record.sha256 = digest.sha256;
  record.program_version = std::string(kVersion);
  record.user = UserName();
  record.host = HostName();
  const MachineOptions& machine = job.machine;
  record.units = std::string(machine.units == Units::Millimetre ? kMillimetreUnits : kInchUnits);
  // Dwell is recorded only together with a spindle speed, and both stay empty when no speed was
  // given.
  if (!job.machine.spindle_rpm.empty()) {
    record.spindle_rpm = job.machine.spindle_rpm;
    record.dwell = job.machine.dwell_seconds;
  }
  if (!job.machine.park_x.empty()) {
    record.park_x = job.machine.park_x;
    record.park_y = job.machine.park_y;
    // The load position's Z is the machine's clearance height.
    record.park_z = job.machine.clearance_z;
  }
  RecordSetup(entries, job, record);
  return record;
}

std::string RangeText(const JobRecord& record) {
  // One plate (or two empty texts) gives a single text without " to ".
  if (record.first_serial == record.last_serial) {
    return record.first_serial;
  }
  return record.first_serial + " to " + record.last_serial;
}

}  // namespace serial_engraver::joblog
