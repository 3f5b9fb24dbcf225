// A complete job record with ordinary values: ten plates 1001 to 1010 of the
// default settings. A test changes only the fields it is about.
#pragma once

#include "joblog/JobRecord.h"

namespace serial_engraver::joblog {

[[nodiscard]] inline JobRecord SampleRecord() {
  JobRecord record;
  record.time = "2026-05-04T13:02:11Z";
  record.first_serial = "1001";
  record.last_serial = "1010";
  record.plate_count = 10;
  record.text_height = "0.124";
  record.depth = ".002";
  record.safe_z = ".050";
  record.feed_rate = "10";
  record.orientation = 2;
  record.z_direction = "plus";
  record.arc_codes = "standard";
  record.controller = "standard";
  record.output_path = "/jobs/plates.gc";
  record.file_size = 4242;
  record.sha256 = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
  record.program_version = "0.1.0";
  record.user = "operator";
  record.host = "shop-pc";
  return record;
}

}  // namespace serial_engraver::joblog
