// The job pipeline's steps, once, without any front end: a job refused, serials
// engraved before, a job written with its digest and record, a write that fails,
// and a log that cannot be used.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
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
#include "joblog/JobLog.h"

namespace serial_engraver::job {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadWhole;

// Each test works in the scratch folder folder_ and drives CheckJob and then WriteJob directly, as
// a front end would, and afterwards reads the log back to see what was recorded.
class JobPipeline : public testing_support::ScratchFolderTest {
 protected:
  // The log sits one folder below the scratch folder, so once it exists FolderHolds lists it as
  // "log", as the test for a write to another file expects.
  [[nodiscard]] fs::path Log() const { return folder_ / "log" / "jobs.sqlite"; }

  // The program goes to a file in the scratch folder, "plates.gc" unless given. With
  // make_missing_log set, a job that gets as far as recording creates the log and its folder; a
  // refused job must still leave no log, as the first test checks.
  [[nodiscard]] JobRequest Request(const std::string& start, const std::string& count,
                                   const std::string& file = "plates.gc") const {
    JobRequest request;
    request.entries.starting_number = start;
    request.entries.plate_count = count;
    request.program = Destination::File(folder_ / file);
    request.log = Log();
    request.make_missing_log = true;  // as the usual log is
    return request;
  }

  // Checks and, when ready, writes.
  static WriteOutcome Run(const JobRequest& request) {
    // A Repeats or Refused outcome fails the expectation here, and std::get below then throws
    // std::bad_variant_access, which gtest reports as a failure of the calling test.
    CheckOutcome checked = CheckJob(request);
    EXPECT_TRUE(std::holds_alternative<Ready>(checked));
    return WriteJob(request, std::get<Ready>(checked));
  }

  [[nodiscard]] std::vector<joblog::JobRecord> Logged() const {
    // Creation::Never makes reading the records open only a log that a job already made, so this
    // never creates an empty log of its own.
    auto log = joblog::JobLog::Open(Log(), joblog::Creation::Never);
    EXPECT_TRUE(log.ok());
    return log->All().value();
  }
};

// Both refusals come from CheckJob alone. A count of 32767 is a JobProblem in the entries, and a
// folder named as the program's file is a TargetRefusal. The two expectations per case check that
// exactly one of these kinds is given.
TEST_F(JobPipeline, RefusesAJobOutOfRangeAndAFolderAsTheFileBeforeAnythingIsMade) {
  struct Case {
    const char* name;
    JobRequest request;
    bool job_problem;
  };
  JobRequest folder_as_file = Request("1", "2");
  // folder_ already exists as a directory, which gives the target case without creating anything.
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
  // This is checked after both cases, so neither refusal may have made the log or left a temporary
  // or program file behind.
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
  // The digest WriteJob returns is compared with one taken again over the bytes read back from
  // disk, so it must cover exactly what reached the file, and the size must match to the byte.
  EXPECT_EQ(written.program->sha256, joblog::DigestBytes(bytes).sha256);
  EXPECT_EQ(written.program->size, static_cast<std::int64_t>(bytes.size()));
  EXPECT_TRUE(written.recorded);
  const auto logged = Logged();
  ASSERT_EQ(logged.size(), 1U);
  EXPECT_EQ(logged[0].first_serial, "1001");
  // Starting at 1001 with 3 plates gives 1001, 1002 and 1003, so 1003 is the last serial recorded.
  EXPECT_EQ(logged[0].last_serial, "1003");
  EXPECT_EQ(logged[0].sha256, written.program->sha256);
  EXPECT_EQ(fs::path(logged[0].output_path), fs::absolute(folder_ / "plates.gc"));
}

// The program is written while the log is checked; a write asked for another
// file than the check's writes that file, from the same job.
TEST_F(JobPipeline, AWriteForAnotherFileThanTheChecksWritesThatFile) {
  // The check is made for checked.gc, so anything it writes ahead belongs to that file. A write
  // asked for written.gc must still produce that file from the same Ready.
  const JobRequest checked_for = Request("1001", "3", "checked.gc");
  const CheckOutcome checked = CheckJob(checked_for);
  ASSERT_TRUE(std::holds_alternative<Ready>(checked));
  const JobRequest written_for = Request("1001", "3", "written.gc");
  const WriteOutcome outcome = WriteJob(written_for, std::get<Ready>(checked));
  ASSERT_TRUE(std::holds_alternative<Written>(outcome));
  const std::string bytes = ReadWhole(folder_ / "written.gc");
  EXPECT_EQ(std::get<Written>(outcome).program->sha256, joblog::DigestBytes(bytes).sha256);
  // Only the log folder and written.gc remain: nothing made for checked.gc, and no temporary file,
  // is left in the folder.
  EXPECT_EQ(FolderHolds(), (std::vector<std::string>{"log", "written.gc"}));
}

// A stream has no file to read back, so the digest is compared with what the stream received. The
// log records the fixed text "(standard output)" in place of a path.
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
  // The first job takes 19995 to 20009 (15 plates). The second covers 19990 to 20189, so the
  // overlap is exactly 19995 to 20009, one range from one earlier job.
  ASSERT_TRUE(std::holds_alternative<Written>(Run(Request("19995", "15", "first.gc"))));
  JobRequest again = Request("19990", "200", "second.gc");
  const CheckOutcome checked = CheckJob(again);
  ASSERT_TRUE(std::holds_alternative<Repeats>(checked));
  const RepeatedSerials& repeated = std::get<Repeats>(checked).ready.repeated;
  ASSERT_EQ(repeated.ranges.size(), 1U);
  EXPECT_EQ(repeated.ranges[0].first, 19995);
  EXPECT_EQ(repeated.ranges[0].last, 20009);
  EXPECT_EQ(repeated.earlier.size(), 1U);
  // A Repeats outcome only asks. Nothing is written until WriteJob is called with its Ready.
  EXPECT_FALSE(fs::exists(folder_ / "second.gc"));

  // The operator agreed: the same Ready is written and recorded.
  const WriteOutcome outcome = WriteJob(again, std::get<Repeats>(checked).ready);
  ASSERT_TRUE(std::holds_alternative<Written>(outcome));
  EXPECT_TRUE(fs::exists(folder_ / "second.gc"));
  EXPECT_EQ(Logged().size(), 2U);

  // With allow_repeat set, the check returns Ready instead of Repeats. It still carries the
  // repeated serials, which the note about earlier jobs needs.
  again.allow_repeat = true;
  const CheckOutcome allowed = CheckJob(again);
  ASSERT_TRUE(std::holds_alternative<Ready>(allowed));
  EXPECT_FALSE(std::get<Ready>(allowed).repeated.empty()) << "the note needs the earlier jobs";
}

TEST_F(JobPipeline, AFailedWriteLeavesTheOldFileAndMarksTheReservedJobFailed) {
  // The check passes while out/ exists. Removing the folder before WriteJob makes the program's
  // write fail after the serials were reserved, so the reserved record is turned into a failed one
  // rather than left out. not_recorded stays empty because that failure was recorded.
  fs::create_directories(folder_ / "out");
  std::ofstream(folder_ / "out" / "plates.gc") << "old program";
  JobRequest request = Request("1", "2", "out/plates.gc");
  const CheckOutcome checked = CheckJob(request);
  ASSERT_TRUE(std::holds_alternative<Ready>(checked));
  fs::remove_all(folder_ / "out");  // the folder goes away between the check and the write
  const WriteOutcome outcome = WriteJob(request, std::get<Ready>(checked));
  ASSERT_TRUE(std::holds_alternative<WriteFailed>(outcome));
  const auto& failed = std::get<WriteFailed>(outcome);
  EXPECT_EQ(failed.product, Product::Program);
  EXPECT_FALSE(failed.program_in_place);
  EXPECT_FALSE(failed.not_recorded.has_value());
  const auto logged = Logged();
  ASSERT_EQ(logged.size(), 1U);
  EXPECT_EQ(logged[0].state, joblog::kFailed);
  EXPECT_NE(logged[0].reason.find("not written"), std::string::npos) << logged[0].reason;
  // A failed job holds no serials.
  EXPECT_TRUE(std::holds_alternative<Ready>(CheckJob(Request("1", "2", "again.gc"))));
}

TEST_F(JobPipeline, ALogThatCannotGuardTheSerialsRefusesTheJobAndIsLeftAsItIs) {
  fs::create_directories(Log().parent_path());
  // 3000 bytes of 0x7f are not a SQLite database, so opening the log reports Corrupt. The same
  // refusal holds with record set to false, because the log is still read to find repeats. A
  // request with no log location is refused with NoLocation rather than being written unchecked.
  const std::string garbage(3000, '\x7f');
  std::ofstream(Log(), std::ios::binary) << garbage;
  JobRequest no_location = Request("1", "2");
  no_location.log.reset();
  JobRequest kept_out = Request("1", "2");
  kept_out.record = false;
  for (const auto& [request, problem] :
       {std::pair{Request("1", "2"), joblog::LogProblem::Corrupt},
        std::pair{kept_out, joblog::LogProblem::Corrupt},
        std::pair{no_location, joblog::LogProblem::NoLocation}}) {
    const CheckOutcome checked = CheckJob(request);
    ASSERT_TRUE(std::holds_alternative<Refused>(checked));
    const auto* error = std::get_if<joblog::LogError>(&std::get<Refused>(checked).reason);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->problem, problem);
  }
  EXPECT_FALSE(fs::exists(folder_ / "plates.gc"));
  // A damaged log is refused without being repaired or recreated, so its bytes must be unchanged.
  EXPECT_EQ(ReadWhole(Log()), garbage) << "the damaged log was changed";
}

TEST_F(JobPipeline, SerialsTakenBetweenTheCheckAndTheWriteRefuseTheSecondJob) {
  const JobRequest first = Request("100", "10", "a.gc");
  const JobRequest second = Request("105", "10", "b.gc");
  // Both checks run before either write, so both see free serials and return Ready. The ranges
  // 100–109 and 105–114 share 105 to 109, five serials. When the second job reserves at write time
  // it finds them taken, so it is refused with Taken, writes no b.gc and adds no record.
  const CheckOutcome first_checked = CheckJob(first);
  const CheckOutcome second_checked = CheckJob(second);
  ASSERT_TRUE(std::holds_alternative<Ready>(first_checked));
  ASSERT_TRUE(std::holds_alternative<Ready>(second_checked));
  ASSERT_TRUE(std::holds_alternative<Written>(WriteJob(first, std::get<Ready>(first_checked))));
  const WriteOutcome outcome = WriteJob(second, std::get<Ready>(second_checked));
  ASSERT_TRUE(std::holds_alternative<Refused>(outcome));
  const auto* taken = std::get_if<Taken>(&std::get<Refused>(outcome).reason);
  ASSERT_NE(taken, nullptr);
  ASSERT_EQ(taken->repeated.earlier.size(), 1U);
  EXPECT_EQ(taken->repeated.earlier[0].first_serial, "100");
  EXPECT_EQ(taken->repeated.count(), 5);
  EXPECT_FALSE(fs::exists(folder_ / "b.gc"));
  EXPECT_EQ(Logged().size(), 1U);
}

TEST_F(JobPipeline, RepeatsTheOperatorAgreedToAreWrittenButNotOnesTakenSince) {
  // The Ready the operator agreed to names only the job from 100. Job 109 is written afterwards
  // (allow_repeat is set because 109 overlaps that first job). The agreed Ready no longer covers
  // everything taken, so WriteJob refuses it with Taken and names job 109.
  ASSERT_TRUE(std::holds_alternative<Written>(Run(Request("100", "10", "a.gc"))));
  const JobRequest again = Request("100", "10", "b.gc");
  const CheckOutcome checked = CheckJob(again);
  ASSERT_TRUE(std::holds_alternative<Repeats>(checked));
  const Ready agreed = std::get<Repeats>(checked).ready;
  // Another run takes some of the serials while the operator is asked.
  JobRequest other = Request("109", "1", "c.gc");
  other.allow_repeat = true;
  ASSERT_TRUE(std::holds_alternative<Written>(Run(other)));
  const WriteOutcome outcome = WriteJob(again, agreed);
  ASSERT_TRUE(std::holds_alternative<Refused>(outcome));
  const auto& taken = std::get<Taken>(std::get<Refused>(outcome).reason);
  ASSERT_EQ(taken.repeated.earlier.size(), 1U);
  EXPECT_EQ(taken.repeated.earlier[0].first_serial, "109");

  // A fresh check sees job 109 as well, so writing its Ready succeeds and becomes the third
  // record, in state written, with b.gc as its path.
  const CheckOutcome asked_again = CheckJob(again);
  ASSERT_TRUE(std::holds_alternative<Repeats>(asked_again));
  EXPECT_TRUE(
      std::holds_alternative<Written>(WriteJob(again, std::get<Repeats>(asked_again).ready)));
  const auto logged = Logged();
  ASSERT_EQ(logged.size(), 3U);
  EXPECT_EQ(logged[2].state, joblog::kWritten);
  EXPECT_EQ(logged[2].output_path, (folder_ / "b.gc").string());
}

TEST_F(JobPipeline, AReservedJobThatWasNeverConfirmedHoldsItsSerials) {
  {
    auto log = joblog::JobLog::Open(Log(), joblog::Creation::IfMissing);
    ASSERT_TRUE(log.ok());
    joblog::JobRecord dead;
    dead.first_serial = "200";
    dead.last_serial = "209";
    dead.plate_count = 10;
    ASSERT_TRUE(log->Reserve(dead, {}, false).ok());  // a run that died before its write
  }
  const CheckOutcome checked = CheckJob(Request("205", "1"));
  ASSERT_TRUE(std::holds_alternative<Repeats>(checked));
  EXPECT_EQ(std::get<Repeats>(checked).ready.repeated.earlier[0].state, joblog::kReserved);
}

// With record set to false, the job is still checked against the log (the record for 5 is read)
// but adds no record of its own. not_recorded stays empty because nothing failed to be recorded.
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

TEST_F(JobPipeline, ALogLockedLongerThanTheWaitRefusesTheJobAndNothingIsWritten) {
  ASSERT_TRUE(std::holds_alternative<Written>(Run(Request("100", "10", "a.gc"))));
  JobRequest request = Request("200", "10", "b.gc");
  // log_wait bounds how long WriteJob waits for the log's write lock. The test expects at least
  // that long to pass before the refusal.
  request.log_wait = std::chrono::milliseconds(300);
  const std::string before = ReadWhole(Log());
  const std::string before_wal = ReadWhole(Log().string() + "-wal");

  // Another program holds the write lock from before the check until after the write.
  sqlite3* holder = nullptr;
  // BEGIN IMMEDIATE on a second connection takes SQLite's write lock at once. CheckJob only reads,
  // so it still returns Ready, while the reservation in WriteJob has to wait.
  ASSERT_EQ(sqlite3_open_v2(Log().c_str(), &holder, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const CheckOutcome checked = CheckJob(request);  // reading waits for no lock
  ASSERT_TRUE(std::holds_alternative<Ready>(checked));
  const auto began = std::chrono::steady_clock::now();
  const WriteOutcome outcome = WriteJob(request, std::get<Ready>(checked));
  const auto waited = std::chrono::steady_clock::now() - began;
  // The lock is released before the assertions below, so a failing ASSERT cannot return early with
  // the holder still open while Logged reopens the log.
  ASSERT_EQ(sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(holder);

  ASSERT_TRUE(std::holds_alternative<Refused>(outcome));
  const auto* error = std::get_if<joblog::LogError>(&std::get<Refused>(outcome).reason);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->problem, joblog::LogProblem::Busy);
  EXPECT_NE(error->detail.find("locked"), std::string::npos) << error->detail;
  EXPECT_GE(waited, request.log_wait);
  EXPECT_FALSE(fs::exists(folder_ / "b.gc")) << "a job that could not be reserved was written";
  // The main file and its -wal file are compared byte for byte, because a reservation that slipped
  // in would show in either one.
  EXPECT_EQ(ReadWhole(Log()), before) << "the log was changed";
  EXPECT_EQ(ReadWhole(Log().string() + "-wal"), before_wal) << "the log was changed";
  EXPECT_EQ(Logged().size(), 1U);
}

// A stream that raises SIGINT on its first write, as a Ctrl-C pressed while the
// job is being written; its bytes go nowhere.
class InterruptedStream : public std::streambuf {
 protected:
  // overflow raises SIGINT only on its first call, and not_eof keeps the stream good so the writer
  // goes on.
  int_type overflow(int_type c) override {
    if (!raised_) {
      raised_ = true;
      std::raise(SIGINT);
    }
    return traits_type::not_eof(c);
  }
  // Bulk writes are routed through overflow so that a first write of any size raises the signal.
  // Returning count reports every byte as written.
  std::streamsize xsputn(const char* /*bytes*/, std::streamsize count) override {
    (void)overflow(0);
    return count;
  }

 private:
  bool raised_ = false;
};

// Ctrl-C after the serials were reserved and before the program reached its
// place: the job is marked failed (its serials free), the old file stays, and
// then the signal ends the program as it would have.
TEST_F(JobPipeline, ACtrlCBeforeTheProgramReachesItsPlaceFreesTheSerialsThenEndsTheProgram) {
  std::ofstream(folder_ / "plates.gc") << "previous";
  // The job runs in a forked child so that SIGINT ends only the child; the parent then inspects
  // the file and the log. Exit code 3 means the check was not Ready, and 4 means WriteJob returned
  // without the signal ending the process.
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // The picture goes to the stream, which is written before the program is put in place.
    InterruptedStream interrupted;
    std::ostream picture(&interrupted);
    JobRequest request = Request("100", "5");
    request.picture = Destination::Stream(picture);
    CheckOutcome checked = CheckJob(request);
    if (!std::holds_alternative<Ready>(checked)) {
      std::_Exit(3);
    }
    (void)WriteJob(request, std::get<Ready>(checked));
    std::_Exit(4);  // not reached: the held signal ends the program
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // If the child exited normally instead of by a signal, its exit status is printed to show which
  // of those two paths it took.
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  EXPECT_EQ(ReadWhole(folder_ / "plates.gc"), "previous");
  const auto jobs = Logged();
  ASSERT_EQ(jobs.size(), 1U);
  EXPECT_EQ(jobs[0].state, "failed");
  EXPECT_NE(jobs[0].reason.find("Interrupted"), std::string::npos) << jobs[0].reason;
  // The same serials written again in the parent prove that the failed record released them.
  const WriteOutcome again = Run(Request("100", "5"));
  EXPECT_TRUE(std::holds_alternative<Written>(again)) << "the serials are free again";
}

}  // namespace
}  // namespace serial_engraver::job
