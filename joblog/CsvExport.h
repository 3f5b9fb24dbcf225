// The whole log as CSV for a spreadsheet: RFC 4180 (fields with a comma, a quote
// or a line break quoted, quotes doubled, CR LF after every row), UTF-8, one
// header line, one row per job, oldest first and newest last.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "joblog/JobRecord.h"
#include "joblog/Registry.h"

namespace serial_engraver::joblog {

void WriteCsv(std::ostream& out, const std::vector<JobRecord>& records);

// The same, a row at a time, so that a large log is written in flat memory.
void WriteCsvHeader(std::ostream& out);
void WriteCsvRow(std::ostream& out, const JobRecord& record);

// One row per text instead of one per job: job, plate (1 for the job's first),
// load, slot, text, state and reason. A plate made void on its own is "void"
// with its own reason; every other plate has its job's state and reason.
// `voided` holds the job's plates made void on their own, by plate.
void WriteTextsCsvHeader(std::ostream& out);
void WriteTextsCsvRows(std::ostream& out, const JobRecord& record,
                       const std::vector<PlateVoid>& voided);

// text as one CSV field; bytes that are not UTF-8 (a file name in another
// encoding) become U+FFFD so that the file stays valid UTF-8. Control
// characters other than tab and line breaks (ESC, BEL, DEL, C1) are written as
// \xNN, so that a terminal showing the file never acts on them. A field that
// starts with =, +, - or @ (or a tab or carriage return) is written after an
// apostrophe, which a spreadsheet shows as text instead of running it as a
// formula; a plain number ("-0.05", a park position) stays as it is, as it
// runs nothing.
[[nodiscard]] std::string CsvField(std::string_view text);

}  // namespace serial_engraver::joblog
