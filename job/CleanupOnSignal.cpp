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

// How many HoldSignals are alive, and the signal that arrived meanwhile (0: none).
std::atomic<int> holders{0};
std::atomic<int> held_signal{0};

extern "C" void RemoveAndEnd(int signal_number) {
  if (holders.load() > 0) {
    held_signal.store(signal_number);
    return;
  }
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

std::once_flag installed;

}  // namespace

HoldSignals::HoldSignals() {
  std::call_once(installed, InstallHandlers);
  holders.fetch_add(1);
}

HoldSignals::~HoldSignals() {
  if (holders.fetch_sub(1) == 1) {
    if (const int signal_number = held_signal.exchange(0); signal_number != 0) {
      RemoveAndEnd(signal_number);
    }
  }
}

bool SignalHeld() { return held_signal.load() != 0; }

bool RemoveOnSignal(const SignalCleanup* file) {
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
