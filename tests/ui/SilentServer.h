// A "server" that takes connections and never answers them: a Unix socket named
// as PostgreSQL names its socket, in a folder of its own. libpq connects, sends
// its greeting and waits, as it does with a server that hangs or a network that
// drops every answer. Counts the connections it took.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace serial_engraver::testing_support {

class SilentServer {
 public:
  SilentServer() {
    const std::string socket = folder_.path().toStdString() + "/.s.PGSQL.5432";
    listening_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socket.copy(address.sun_path, sizeof(address.sun_path) - 1);
    ready_ = listening_ >= 0 &&
             ::bind(listening_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
             ::listen(listening_, 16) == 0;
    if (ready_) {
      taker_ = std::thread([this] { takeConnections(); });
    }
  }
  ~SilentServer() {
    stop_ = true;
    if (taker_.joinable()) {
      taker_.join();
    }
    for (const int connection : taken_) {
      ::close(connection);
    }
    if (listening_ >= 0) {
      ::close(listening_);
    }
  }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  [[nodiscard]] bool ready() const { return ready_; }
  // Its address; libpq gives up after timeout seconds (2 at the least).
  [[nodiscard]] QString uri(int timeout = 2) const {
    return QStringLiteral("postgresql://station@/serials?host=%1&connect_timeout=%2")
        .arg(folder_.path())
        .arg(timeout);
  }
  [[nodiscard]] int connections() const { return count_; }
  // Closes the connections taken so far: each waiting libpq gets its answer, an
  // error, at once. Later connections wait again.
  void hangUp() {
    std::lock_guard lock(mutex_);
    for (const int connection : taken_) {
      ::close(connection);
    }
    taken_.clear();
  }

 private:
  void takeConnections() {
    while (!stop_) {
      pollfd waiting{listening_, POLLIN, 0};
      if (::poll(&waiting, 1, 20) == 1) {
        const int connection = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
          std::lock_guard lock(mutex_);
          taken_.push_back(connection);  // kept open, never answered
          ++count_;
        }
      }
    }
  }

  QTemporaryDir folder_;
  int listening_ = -1;
  bool ready_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<int> count_{0};
  std::mutex mutex_;
  std::vector<int> taken_;
  std::thread taker_;
};

}  // namespace serial_engraver::testing_support
