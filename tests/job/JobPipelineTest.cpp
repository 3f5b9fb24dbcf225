// The job pipeline's steps, once, without any front end: a job refused, serials
// engraved before, a job written with its digest and record, a write that fails,
// and a log that cannot be used.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>

#include "tests/support/FileText.h"
#include "tests/support/ScratchFolderTest.h"
#include "generator/PrepareJob.h"
#include "generator/ProgramWriter.h"
#include "job/JobPipeline.h"
#include "joblog/FileDigest.h"

namespace serial_engraver::job {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadWhole;

class JobPipeline : public testing_support::ScratchFolderTest {
 protected:
  [[nodiscard]] fs::path Log() const { return folder_ / "log" / "jobs.sqlite"; }

  [[nodiscard]] JobRequest Request(const std::string& start, const std::string& count,
                                   const std::string& file = "plates.gc") const {
    JobRequest request;
    request.entries.starting_number = start;
    request.entries.plate_count = count;
    request.program = Destination::File(folder_ / file);
    request.log = Log();
    return request;
  }

  // Checks and, when ready, writes.
  static WriteOutcome Run(const JobRequest& request) {
    CheckOutcome checked = CheckJob(request);
    EXPECT_TRUE(std::holds_alternative<Ready>(checked));
    return WriteJob(request, std::get<Ready>(checked));
  }

  [[nodiscard]] std::vector<joblog::JobRecord> Logged() const {
    auto log = joblog::JobLog::Open(Log(), joblog::Creation::Never);
    EXPECT_TRUE(log.ok());
    return log->All().value();
  }
};

TEST_F(JobPipeline, RefusesAJobOutOfRangeAndAFolderAsTheFileBeforeAnythingIsMade) {
  struct Case {
    const char* name;
    JobRequest request;
    bool job_problem;
  };
  JobRequest folder_as_file = Request("1", "2");
  folder_as_file.program = Destination::File(folder_);
  const Case cases[] = {{"a count over the limit", Request("1", "32767"), true},
                        {"a folder as the file", folder_as_file, false}};
  for (const Case& row : cases) {
    const CheckOutcome checked = CheckJob(row.request);
    ASSERT_TRUE(std::holds_alternative<Refused>(checked)) << row.name;
    const auto& reason = std::get<Refused>(checked).reason;
    EXPECT_EQ(std::holds_alternative<JobProblem>(reason), row.job_problem) << row.name;
    EXPECT_EQ(std::holds_alternative<TargetRefusal>(reason), !row.job_problem) << row.name;
  }
  EXPECT_FALSE(fs::exists(Log())) << "a refused job made the log";
  EXPECT_EQ(FolderHolds(), std::vector<std::string>{}) << "a refused job left a file";
}

TEST_F(JobPipeline, WritesTheProgramWithTheDigestOfItsBytesAndRecordsIt) {
  const JobRequest request = Request("1001", "3");
  const WriteOutcome outcome = Run(request);
  ASSERT_TRUE(std::holds_alternative<Written>(outcome));
  const auto& written = std::get<Written>(outcome);
  const std::string bytes = ReadWhole(folder_ / "plates.gc");
  ASSERT_TRUE(written.program.has_value());
  EXPECT_EQ(written.program->sha256, joblog::DigestBytes(bytes).sha256);
  EXPECT_EQ(written.program->size, static_cast<std::int64_t>(bytes.size()));
  EXPECT_TRUE(written.recorded);
  const auto logged = Logged();
  ASSERT_EQ(logged.size(), 1U);
  EXPECT_EQ(logged[0].first_serial, "1001");
  EXPECT_EQ(logged[0].last_serial, "1003");
  EXPECT_EQ(logged[0].sha256, written.program->sha256);
  EXPECT_EQ(fs::path(logged[0].output_path), fs::absolute(folder_ / "plates.gc"));
}

TEST_F(JobPipeline, AProgramOnAStreamIsDigestedAsItGoesOut) {
  std::ostringstream out;
  JobRequest request = Request("7", "2");
  request.program = Destination::Stream(out);
  const WriteOutcome outcome = Run(request);
  ASSERT_TRUE(std::holds_alternative<Written>(outcome));
  EXPECT_EQ(std::get<Written>(outcome).program->sha256, joblog::DigestBytes(out.str()).sha256);
  EXPECT_EQ(Logged().at(0).output_path, "(standard output)");
}

TEST_F(JobPipeline, NamesExactlyTheSerialsEngravedBeforeAndWritesThemOnlyWhenAllowed) {
  ASSERT_TRUE(std::holds_alternative<Written>(Run(Request("19995", "15", "first.gc"))));
  JobRequest again = Request("19990", "200", "second.gc");
  const CheckOutcome checked = CheckJob(again);
  ASSERT_TRUE(std::holds_alternative<Repeats>(checked));
  const RepeatedSerials& repeated = std::get<Repeats>(checked).ready.repeated;
  ASSERT_EQ(repeated.ranges.size(), 1U);
  EXPECT_EQ(repeated.ranges[0].first, 19995);
  EXPECT_EQ(repeated.ranges[0].last, 20009);
  EXPECT_EQ(repeated.earlier.size(), 1U);
  EXPECT_FALSE(fs::exists(folder_ / "second.gc"));

  // The operator agreed: the same Ready is written and recorded.
  const WriteOutcome outcome = WriteJob(again, std::get<Repeats>(checked).ready);
  ASSERT_TRUE(std::holds_alternative<Written>(outcome));
  EXPECT_TRUE(fs::exists(folder_ / "second.gc"));
  EXPECT_EQ(Logged().size(), 2U);

  again.allow_repeat = true;
  const CheckOutcome allowed = CheckJob(again);
  ASSERT_TRUE(std::holds_alternative<Ready>(allowed));
  EXPECT_FALSE(std::get<Ready>(allowed).repeated.empty()) << "the note needs the earlier jobs";
}

TEST_F(JobPipeline, AFailedWriteLeavesTheOldFileAndRecordsNothing) {
  std::ofstream(folder_ / "plates.gc") << "old program";
  JobRequest request = Request("1", "2");
  const CheckOutcome checked = CheckJob(request);
  ASSERT_TRUE(std::holds_alternative<Ready>(checked));
  fs::remove_all(folder_);  // the folder goes away between the check and the write
  const WriteOutcome outcome = WriteJob(request, std::get<Ready>(checked));
  ASSERT_TRUE(std::holds_alternative<WriteFailed>(outcome));
  const auto& failed = std::get<WriteFailed>(outcome);
  EXPECT_EQ(failed.product, Product::Program);
  EXPECT_FALSE(failed.program_in_place);
  EXPECT_FALSE(fs::exists(Log()));
  fs::create_directories(folder_);
}

TEST_F(JobPipeline, ALogThatCannotBeUsedIsToldButTheProgramIsStillWritten) {
  fs::create_directories(Log().parent_path());
  const std::string garbage(3000, '\x7f');
  std::ofstream(Log(), std::ios::binary) << garbage;
  const JobRequest request = Request("1", "2");
  const CheckOutcome checked = CheckJob(request);
  ASSERT_TRUE(std::holds_alternative<Ready>(checked));
  ASSERT_TRUE(std::get<Ready>(checked).unchecked.has_value());
  EXPECT_EQ(std::get<Ready>(checked).unchecked->problem, joblog::LogProblem::Corrupt);
  const WriteOutcome outcome = WriteJob(request, std::get<Ready>(checked));
  ASSERT_TRUE(std::holds_alternative<Written>(outcome));
  const auto& written = std::get<Written>(outcome);
  EXPECT_FALSE(written.recorded);
  ASSERT_TRUE(written.not_recorded.has_value());
  EXPECT_EQ(written.not_recorded->problem, joblog::LogProblem::Corrupt);
  EXPECT_TRUE(fs::exists(folder_ / "plates.gc"));
  EXPECT_EQ(ReadWhole(Log()), garbage) << "the damaged log was changed";
}

TEST_F(JobPipeline, WithoutALogLocationTheJobIsUncheckedAndNotRecorded) {
  JobRequest request = Request("1", "2");
  request.log.reset();
  const CheckOutcome checked = CheckJob(request);
  ASSERT_TRUE(std::holds_alternative<Ready>(checked));
  EXPECT_EQ(std::get<Ready>(checked).unchecked->problem, joblog::LogProblem::NoLocation);
  const WriteOutcome outcome = WriteJob(request, std::get<Ready>(checked));
  EXPECT_EQ(std::get<Written>(outcome).not_recorded->problem, joblog::LogProblem::NoLocation);
}

TEST_F(JobPipeline, AJobKeptOutOfTheLogIsCheckedButNotRecorded) {
  ASSERT_TRUE(std::holds_alternative<Written>(Run(Request("5", "1", "a.gc"))));
  JobRequest request = Request("6", "1", "b.gc");
  request.record = false;
  const WriteOutcome outcome = Run(request);
  ASSERT_TRUE(std::holds_alternative<Written>(outcome));
  EXPECT_FALSE(std::get<Written>(outcome).recorded);
  EXPECT_FALSE(std::get<Written>(outcome).not_recorded.has_value());
  EXPECT_EQ(Logged().size(), 1U);
}

}  // namespace
}  // namespace serial_engraver::job
