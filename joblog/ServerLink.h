// The guard's connection (GuardConnection) on a registry's PostgreSQL server.
// Every text goes to the server as valid UTF-8 (ValidUtf8): it refuses any
// other, and the job with it. It runs statements only; the server registry
// keeps its transactions and its lock.
#pragma once

#include <string>

#include "joblog/GuardConnection.h"
#include "joblog/ServerConnection.h"

namespace serial_engraver::joblog {

// The server's word for a second claim on the same serials.
inline constexpr std::string_view kExclusionViolation = "23P01";

class ServerLink final : public GuardConnection {
 public:
  // server stays the caller's.
  explicit ServerLink(ServerConnection& server) : server_(&server) {}

  [[nodiscard]] const SqlDialect& Dialect() const override { return kServerDialect; }
  [[nodiscard]] const std::string& Name() const override { return server_->server(); }
  [[nodiscard]] std::optional<LogError> ForEachRow(
      const std::string& sql, const std::vector<SqlValue>& values,
      const std::function<void(const GuardRow&)>& each) override;
  [[nodiscard]] LogResult<std::int64_t> Change(const std::string& sql,
                                               const std::vector<SqlValue>& values) override;

  // The server's SQLSTATE of the last statement that failed ("" after one that did not).
  [[nodiscard]] const std::string& FailedState() const { return failed_state_; }

 private:
  [[nodiscard]] LogError Failure(const ServerFailure& failure);

  ServerConnection* server_;
  std::string failed_state_;
};

// The failure as messages tell it: the server named before the detail.
[[nodiscard]] LogError NamedFor(LogError error, const std::string& server);

}  // namespace serial_engraver::joblog
