// The columns of a job record, left to right: the one table that the log's
// SELECT, its row reader, its INSERT, the CSV and the Job Log window's table
// follow. A new column is one row of the table (and a new step of the schema).
//
// The log's tables are made by the released steps of Schema.cpp, which never
// change, so they are not made from this table; a test checks that a new log
// holds exactly these columns.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "joblog/JobRecord.h"

namespace serial_engraver::joblog {

// The record's member that a column holds: a text or a whole number.
using JobField =
    std::variant<std::string JobRecord::*, std::int64_t JobRecord::*, int JobRecord::*>;

// How the Job Log window aligns a column's cells.
enum class CellAlignment { Left, Right };

// A column as the Job Log window shows it.
struct WindowColumn {
  int place;           // from the left, 0 first
  const char* header;  // in English, translated by the window
  CellAlignment alignment;
};

struct JobColumn {
  std::string_view sql_name;    // the column of the jobs table
  std::string_view csv_header;  // spreadsheets and scripts find columns by it: never changes
  JobField field;
  bool inserted;                       // false for the id, which the log gives
  std::optional<WindowColumn> window;  // nothing for a column the window leaves out
};

// Every column, in the CSV's order (the order of the jobs table's columns).
[[nodiscard]] std::span<const JobColumn> JobColumns();

// True for the columns that record how a job was set up (its fixture and slots,
// date, code and marking rules): a log made before they were recorded lacks them,
// and its jobs read them as empty.
[[nodiscard]] bool RecordsTheSetup(const JobColumn& column);

// The columns the Job Log window shows, from left to right.
[[nodiscard]] std::vector<const JobColumn*> WindowColumns();

// A column's value in record as the CSV and the window show it: texts as they
// are, numbers in decimal.
[[nodiscard]] std::string FieldText(const JobColumn& column, const JobRecord& record);

}  // namespace serial_engraver::joblog
