#include "joblog/BusyWait.h"

#include <thread>

namespace serial_engraver::joblog {

void BusyWait::Attach(sqlite3* db) { sqlite3_busy_handler(db, &BusyWait::OnBusy, this); }

bool BusyWait::MayWait(std::chrono::steady_clock::time_point began) const {
  return !stop_.stop_requested() && std::chrono::steady_clock::now() - began < limit_;
}

LogError BusyWait::Explain(LogError error) const {
  if (error.problem == LogProblem::Busy && stop_.stop_requested()) {
    error.problem = LogProblem::Cancelled;
  }
  return error;
}

int BusyWait::OnBusy(void* self, int attempts) {
  auto* wait = static_cast<BusyWait*>(self);
  if (attempts == 0) {
    wait->began_ = std::chrono::steady_clock::now();
  }
  if (!wait->MayWait(wait->began_)) {
    return 0;  // SQLite reports the log busy
  }
  if (!wait->noticed_ && wait->notice_ &&
      std::chrono::steady_clock::now() - wait->began_ >= kWaitNotice) {
    wait->noticed_ = true;
    wait->notice_();
  }
  // Short steps: a lock let go is taken soon, and a Cancel is seen at once.
  std::this_thread::sleep_for(std::chrono::milliseconds(attempts < 10 ? 1 : 10));
  return 1;
}

}  // namespace serial_engraver::joblog
