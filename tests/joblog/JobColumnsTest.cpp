// The one table of a job record's columns: it agrees with the tables a new log
// is made with (those come from released schema steps, never from the table),
// and it names every column and every field once.
#include "joblog/JobColumns.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <set>
#include <utility>

#include "joblog/JobLog.h"
#include "tests/support/ScratchFolderTest.h"

namespace serial_engraver::joblog {
namespace {

using NamesAndTypes = std::set<std::pair<std::string, std::string>>;

// The SQL type the log keeps a field in.
std::string SqlTypeOf(const JobField& field) {
  return std::holds_alternative<std::string JobRecord::*>(field) ? "TEXT" : "INTEGER";
}

class JobColumnsTest : public testing_support::ScratchFolderTest {};

TEST_F(JobColumnsTest, ANewLogHasExactlyTheTablesColumnsAndTheRangeAsNumbers) {
  const auto path = folder_ / "jobs.sqlite";
  ASSERT_TRUE(JobLog::Open(path, Creation::IfMissing).ok());

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* info = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name, type FROM pragma_table_info('jobs')", -1, &info,
                               nullptr),
            SQLITE_OK);
  NamesAndTypes in_log;
  while (sqlite3_step(info) == SQLITE_ROW) {
    in_log.emplace(reinterpret_cast<const char*>(sqlite3_column_text(info, 0)),
                   reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
  }
  sqlite3_finalize(info);
  sqlite3_close(db);

  NamesAndTypes in_table{{"first_value", "INTEGER"}, {"last_value", "INTEGER"}};
  for (const JobColumn& column : JobColumns()) {
    in_table.emplace(column.sql_name, SqlTypeOf(column.field));
  }
  EXPECT_EQ(in_log, in_table);
}

TEST(JobColumns, NameEveryColumnAndEveryFieldOnce) {
  std::set<std::string_view> sql_names;
  std::set<std::string_view> csv_headers;
  std::vector<JobField> fields;
  for (const JobColumn& column : JobColumns()) {
    EXPECT_TRUE(sql_names.insert(column.sql_name).second) << column.sql_name;
    EXPECT_TRUE(csv_headers.insert(column.csv_header).second) << column.csv_header;
    EXPECT_EQ(std::count(fields.begin(), fields.end(), column.field), 0) << column.sql_name;
    fields.push_back(column.field);
    // Only the id is the log's to give; everything else comes from the record.
    EXPECT_EQ(column.inserted, column.sql_name != "id") << column.sql_name;
  }
}

TEST(JobColumns, TheWindowsColumnsTakeEachPlaceOnceFromTheLeft) {
  const auto shown = WindowColumns();
  ASSERT_FALSE(shown.empty());
  for (std::size_t place = 0; place < shown.size(); ++place) {
    EXPECT_EQ(shown[place]->window->place, static_cast<int>(place))
        << "a place is missing or taken twice before " << shown[place]->sql_name;
    EXPECT_NE(std::string_view(shown[place]->window->header), "") << shown[place]->sql_name;
  }
}

TEST(JobColumns, FieldTextGivesTextsAsTheyAreAndNumbersInDecimal) {
  JobRecord record;
  record.first_serial = "000042";
  record.file_size = 1234567890123;
  record.orientation = 7;
  const auto text_of = [&record](std::string_view sql_name) {
    for (const JobColumn& column : JobColumns()) {
      if (column.sql_name == sql_name) {
        return FieldText(column, record);
      }
    }
    return std::string("no such column");
  };
  EXPECT_EQ(text_of("first_serial"), "000042");
  EXPECT_EQ(text_of("file_size"), "1234567890123");
  EXPECT_EQ(text_of("orientation"), "7");
}

}  // namespace
}  // namespace serial_engraver::joblog
