// One prepared statement of the log: every failure, from preparing to stepping,
// comes back as the log's problem naming the file, and a value that could not be
// bound stops the statement before it runs.
#include "joblog/Statement.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <vector>

#include "joblog/Connection.h"

namespace serial_engraver::joblog {
namespace {

// The database lives in memory, so this path appears only as the prefix every error detail must
// carry.
constexpr const char* kPath = "/logs/jobs.sqlite";

class StatementTest : public testing::Test {
 protected:
  // Every test gets a fresh in-memory database with one table. db_ takes ownership of the raw
  // handle through reset.
  void SetUp() override {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    db_.reset(raw);
    ASSERT_FALSE(Execute(db(), "CREATE TABLE serials (value INTEGER, label TEXT)", kPath));
  }

  [[nodiscard]] sqlite3* db() const { return db_.get(); }

  Statement Prepare(const char* sql) {
    auto statement = Statement::Prepare(db(), sql, kPath);
    EXPECT_TRUE(statement.ok()) << (statement.ok() ? "" : statement.error().detail);
    return std::move(statement.value());
  }

  // ReadRow returns a problem when no row comes back, so EXPECT_FALSE checks that the single count
  // row arrived before Int(0) reads it.
  [[nodiscard]] std::int64_t Count() {
    Statement count = Prepare("SELECT count(*) FROM serials");
    EXPECT_FALSE(count.ReadRow());
    return count.Int(0);
  }

  Connection db_;
};

TEST_F(StatementTest, SqlThatCannotBePreparedIsAProblemNamingTheFile) {
  const auto statement = Statement::Prepare(db(), "SELECT value FROM plates", kPath);
  ASSERT_FALSE(statement.ok());
  EXPECT_EQ(statement.error().problem, LogProblem::Failed);
  EXPECT_EQ(statement.error().detail, std::string(kPath) + ": no such table: plates");
}

// The rows cover a fifteen-digit integer (which needs 64 bits), a NULL and text with quotes. Reset
// after each Run lets the same statement be bound and run again.
TEST_F(StatementTest, BoundValuesAreReadBackRowByRowInOrder) {
  Statement insert = Prepare("INSERT INTO serials (value, label) VALUES (?1, ?2)");
  const std::vector<std::pair<std::optional<std::int64_t>, std::string>> rows{
      {999'999'999'999'999, "fifteen digits"}, {std::nullopt, "no plates"}, {42, "it's \"odd\""}};
  for (const auto& [value, label] : rows) {
    insert.Bind(1, value);
    insert.Bind(2, label);
    ASSERT_FALSE(insert.Run());
    insert.Reset();
  }

  Statement select = Prepare("SELECT value, label FROM serials ORDER BY rowid");
  std::vector<std::pair<std::optional<std::int64_t>, std::string>> read;
  ASSERT_FALSE(select.ForEachRow([&read](const Statement& row) {
    read.emplace_back(row.IsNull(0) ? std::nullopt : std::optional(row.Int(0)), row.Text(1));
  }));
  EXPECT_EQ(read, rows);
}

// The failed Bind is kept and returned by Run without stepping, so no row is inserted and Count
// stays 0.
TEST_F(StatementTest, AValueThatCannotBeBoundStopsTheStatementBeforeItRuns) {
  Statement insert = Prepare("INSERT INTO serials (value) VALUES (?1)");
  insert.Bind(2, std::int64_t{1001});  // no such parameter: ?1 would stay NULL
  const auto failed = insert.Run();
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->problem, LogProblem::Failed);
  EXPECT_EQ(failed->detail, std::string(kPath) + ": column index out of range");
  EXPECT_EQ(Count(), 0);

  // The failure is reported once; bound right, the statement runs.
  insert.Bind(1, std::int64_t{1001});
  // The earlier bind failure is not reported again: once ?1 is bound correctly, Run succeeds and
  // one row exists.
  EXPECT_FALSE(insert.Run());
  EXPECT_EQ(Count(), 1);
}

// The table is empty, so ReadRow has no row to read. Only the path prefix of the detail is
// checked.
TEST_F(StatementTest, AQueryThatMustGiveARowAndGivesNoneIsAProblem) {
  Statement select = Prepare("SELECT value FROM serials");
  const auto failed = select.ReadRow();
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->problem, LogProblem::Failed);
  EXPECT_EQ(failed->detail.rfind(std::string(kPath) + ": ", 0), 0U) << failed->detail;
}

// query_only lets the INSERT prepare but makes its step fail. That result code maps to
// LogProblem::ReadOnly rather than Failed.
TEST_F(StatementTest, AFailedStepIsTheLogsProblemForItsResultCode) {
  ASSERT_FALSE(Execute(db(), "PRAGMA query_only = 1", kPath));
  Statement insert = Prepare("INSERT INTO serials (value) VALUES (1001)");
  const auto failed = insert.Run();
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->problem, LogProblem::ReadOnly) << ProblemName(failed->problem);
  EXPECT_EQ(failed->detail, std::string(kPath) + ": attempt to write a readonly database");
}

}  // namespace
}  // namespace serial_engraver::joblog
