#include "job/CleanupOnSignal.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <mutex>

namespace serial_engraver {
namespace {

// The command line has at most two files pending (program and picture), each
// with one temporary name at a time.
std::array<std::atomic<const SignalCleanup*>, 4> registered_files{};

constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveAndEnd(int signal_number) {
  for (std::atomic<const SignalCleanup*>& slot : registered_files) {
    if (const SignalCleanup* file = slot.load()) {
      ::unlinkat(file->folder_fd, file->name, 0);
    }
  }
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void InstallHandlers() {
  for (const int signal_number : kSignals) {
    struct sigaction current {};
    if (::sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
      continue;  // started under nohup or with the signal ignored: keep it so
    }
    struct sigaction action {};
    action.sa_handler = RemoveAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int blocked : kSignals) {
      sigaddset(&action.sa_mask, blocked);
    }
    ::sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace

bool RemoveOnSignal(const SignalCleanup* file) {
  static std::once_flag installed;
  std::call_once(installed, InstallHandlers);
  for (std::atomic<const SignalCleanup*>& slot : registered_files) {
    const SignalCleanup* empty = nullptr;
    if (slot.compare_exchange_strong(empty, file)) {
      return true;
    }
  }
  return false;
}

void ReleaseOnSignal(const SignalCleanup* file) {
  for (std::atomic<const SignalCleanup*>& slot : registered_files) {
    const SignalCleanup* expected = file;
    slot.compare_exchange_strong(expected, nullptr);
  }
}

}  // namespace serial_engraver
