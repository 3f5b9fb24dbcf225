// How a connection waits for a log that another process holds locked: it tries
// again for up to its limit (kBusyTimeout unless told otherwise), and gives up at
// once when asked to stop (the operator's Cancel), so that a wait never has to be
// sat out.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <stop_token>

#include "joblog/LogError.h"

namespace serial_engraver::joblog {

// Long enough for a slow disk under many writers: a record is a few hundred bytes.
inline constexpr std::chrono::milliseconds kBusyTimeout{15000};
// A wait longer than this is told of, so that a run never seems to hang silently.
inline constexpr std::chrono::milliseconds kWaitNotice{1000};

class BusyWait {
 public:
  explicit BusyWait(std::stop_token stop, std::chrono::milliseconds limit = kBusyTimeout)
      : stop_(std::move(stop)), limit_(limit) {}
  BusyWait(const BusyWait&) = delete;
  BusyWait& operator=(const BusyWait&) = delete;

  // Makes db wait through this object whenever the log is locked.
  void Attach(sqlite3* db);

  // Called once, from the waiting thread, when a wait has lasted kWaitNotice:
  // the front end says that the program is waiting, and for what.
  void NoticeLongWaits(std::function<void()> notice) { notice_ = std::move(notice); }

  // From now on, waits end when this token is asked to stop.
  void StopOn(std::stop_token stop) { stop_ = std::move(stop); }

  // True while a wait that began at `began` may go on.
  [[nodiscard]] bool MayWait(std::chrono::steady_clock::time_point began) const;

  // A failure because the log stayed locked is Cancelled when the wait was stopped.
  [[nodiscard]] LogError Explain(LogError error) const;

 private:
  static int OnBusy(void* self, int attempts);

  std::stop_token stop_;
  std::chrono::milliseconds limit_;
  std::chrono::steady_clock::time_point began_;
  std::function<void()> notice_;
  bool noticed_ = false;
};

}  // namespace serial_engraver::joblog
