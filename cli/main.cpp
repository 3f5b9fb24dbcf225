// serial-engraver-cli: writes an engraving program from the command line.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <ostream>
#include <string_view>
#include <vector>

#include "cli/CommandLine.h"
#include "job/DescriptorBuffer.h"

namespace {

// A standard stream started closed keeps its number taken by a read-only /dev/null:
// no file opened later gets it (a message meant for standard error could otherwise
// land in a program), and writes to it still fail with "Bad file descriptor".
void HoldClosedStandardStreams() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      const int held = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
      if (held >= 0 && held != fd) {
        ::close(held);
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  HoldClosedStandardStreams();
  // Past a file size limit, report the failed write instead of dying half-way.
  std::signal(SIGXFSZ, SIG_IGN);
  std::ios::sync_with_stdio(false);
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  // Standard output through a buffer that keeps the system's reason for a failed write.
  serial_engraver::DescriptorBuffer out_buffer(STDOUT_FILENO);
  std::ostream out(&out_buffer);
  const auto status = serial_engraver::RunCommandLine(args, out, std::cerr);
  // A write can still fail when standard output is closed (as coreutils check).
  if (status == serial_engraver::ExitStatus::Written && out_buffer.used() &&
      ::close(STDOUT_FILENO) != 0) {
    std::cerr << "serial-engraver-cli: could not write to standard output: " << std::strerror(errno)
              << '\n';
    return static_cast<int>(serial_engraver::ExitStatus::WriteFailed);
  }
  return static_cast<int>(status);
}
