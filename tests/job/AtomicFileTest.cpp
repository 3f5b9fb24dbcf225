// The one-step file replacement when the process is stopped half-way: whatever
// signal ends it, the target holds the complete old content and no temporary file
// stays in the folder. Each case runs in a child process that signals itself in
// the middle of writing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "job/AtomicFile.h"
#include "tests/support/FileText.h"
#include "tests/support/ScratchFolderTest.h"

namespace serial_engraver {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadWhole;

struct InterruptedCase {
  const char* name;
  TemporaryKind kind;
  int signal_number;
  friend void PrintTo(const InterruptedCase& row, std::ostream* out) { *out << row.name; }
};

class InterruptedWrites : public testing_support::ScratchFolderTest,
                          public testing::WithParamInterface<InterruptedCase> {};

TEST_P(InterruptedWrites, LeaveTheOldFileAndNoTemporaryFile) {
  const fs::path target =
      folder_ / std::string(250, 'p');  // a long name: the named fallback shortens its own
  std::ofstream(target, std::ios::binary) << "previous program";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    try {
      WriteFileAtomically(
          target,
          [](std::ostream& out) {
            out << std::string(1 << 20, 'x') << std::flush;
            std::raise(GetParam().signal_number);
            out << "never";
          },
          GetParam().kind);
    } catch (...) {
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal_number) << status;
  EXPECT_EQ(ReadWhole(target), "previous program");
  EXPECT_EQ(FolderHolds(), std::vector<std::string>{target.filename().string()});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InterruptedWrites,
    testing::Values(InterruptedCase{"UnnamedKilled", TemporaryKind::Unnamed, SIGKILL},
                    InterruptedCase{"UnnamedTerminated", TemporaryKind::Unnamed, SIGTERM},
                    InterruptedCase{"NamedInterrupted", TemporaryKind::Named, SIGINT},
                    InterruptedCase{"NamedTerminated", TemporaryKind::Named, SIGTERM},
                    InterruptedCase{"NamedHungUp", TemporaryKind::Named, SIGHUP}),
    [](const auto& row) { return std::string(row.param.name); });

using NamedTemporaryFile = testing_support::ScratchFolderTest;

// Where the file system has no unnamed files, the named temporary file shortens its
// own name, so the longest name the file system takes still works.
TEST_F(NamedTemporaryFile, WritesTheLongestNameTheFileSystemAccepts) {
  const fs::path target = folder_ / std::string(255, 'n');
  WriteFileAtomically(
      target, [](std::ostream& out) { out << "new program"; }, TemporaryKind::Named);
  EXPECT_EQ(ReadWhole(target), "new program");
  EXPECT_EQ(FolderHolds(), std::vector<std::string>{target.filename().string()});
}

// The new file read back as it is written and flushed (the program's digest is
// taken so): it holds exactly the new content, whichever kind of temporary file; a
// read that fails fails the write with its reason, and the old file stays.
class ReadBackWhileFlushing : public testing_support::ScratchFolderTest,
                              public testing::WithParamInterface<TemporaryKind> {};

TEST_P(ReadBackWhileFlushing, ReadsExactlyTheNewContent) {
  const fs::path target = folder_ / "plates.nc";
  std::ofstream(target, std::ios::binary) << std::string(5000, 'o');  // longer than the new
  const std::string content = std::string(3 << 20, 'x') + "end";
  std::string read;
  PendingFile file(
      target, [&content](std::ostream& out) { out << content; }, GetParam(),
      [&read](int fd, WriteProgress& progress) {
        // As the program's digest does: what is written so far, until the end.
        char piece[65536];
        while (const auto written = progress.WaitBeyond(static_cast<std::int64_t>(read.size()))) {
          while (static_cast<std::int64_t>(read.size()) < *written) {
            const auto wanted = std::min(sizeof piece, static_cast<std::size_t>(*written) - read.size());
            const ssize_t got = ::pread(fd, piece, wanted, static_cast<off_t>(read.size()));
            if (got <= 0) {
              return EIO;
            }
            read.append(piece, static_cast<std::size_t>(got));
          }
        }
        return 0;
      });
  EXPECT_EQ(read, content);
  file.Commit();
  EXPECT_EQ(ReadWhole(target), content);
}

TEST_P(ReadBackWhileFlushing, AFailedReadFailsTheWriteAndKeepsTheOldFile) {
  const fs::path target = folder_ / "plates.nc";
  std::ofstream(target, std::ios::binary) << "previous program";
  try {
    PendingFile file(
        target, [](std::ostream& out) { out << "new program"; }, GetParam(),
        [](int, WriteProgress&) { return EIO; });
    ADD_FAILURE() << "the write went on after the read failed";
  } catch (const FileWriteError& error) {
    EXPECT_EQ(error.failure().system_error, EIO);
    EXPECT_FALSE(error.target_changed());
  }
  EXPECT_EQ(ReadWhole(target), "previous program");
  EXPECT_EQ(FolderHolds(), std::vector<std::string>{"plates.nc"});
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadBackWhileFlushing,
                         testing::Values(TemporaryKind::Unnamed, TemporaryKind::Named),
                         [](const auto& row) {
                           return row.param == TemporaryKind::Unnamed ? "Unnamed" : "Named";
                         });

}  // namespace
}  // namespace serial_engraver
