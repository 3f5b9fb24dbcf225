// The job log on a PostgreSQL server, shared by every station of a shop: the
// same records, states and guard as the file log, kept by the server. Serials
// are taken one station at a time (a transaction-wide lock on the server), and
// the server refuses by itself two claims on the same serials.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "joblog/JobLog.h"
#include "joblog/JobRecord.h"
#include "joblog/LogError.h"
#include "joblog/ServerConnection.h"

namespace serial_engraver::joblog {

class ServerJobLog {
 public:
  // Connects to the server the URI names. With Creation::IfMissing the tables
  // are made or brought up to date; with Creation::Never nothing is made and a
  // server without them reads as an empty log.
  [[nodiscard]] static LogResult<ServerJobLog> Open(const std::string& uri, Creation creation);

  [[nodiscard]] LogResult<JobLog::Reservation> Reserve(const JobRecord& record,
                                                       const std::vector<std::int64_t>& accepted,
                                                       bool accept_all);
  [[nodiscard]] std::optional<LogError> Confirm(std::int64_t id, const JobRecord& written);
  [[nodiscard]] std::optional<LogError> MarkFailed(std::int64_t id, const std::string& reason,
                                                   std::string_view state);
  [[nodiscard]] LogResult<bool> Void(std::int64_t id, const std::string& reason);
  [[nodiscard]] std::optional<LogError> ForEachRecord(
      const std::function<void(const JobRecord&)>& each) const;
  [[nodiscard]] LogResult<std::vector<JobRecord>> All() const;
  [[nodiscard]] LogResult<std::vector<JobRecord>> Overlapping(Serial first, Serial last) const;
  [[nodiscard]] LogResult<std::optional<Serial>> NextSerial() const;

  // The server as messages name it: "user@host:port/database", no password.
  [[nodiscard]] const std::string& server() const { return server_->server(); }

 private:
  ServerJobLog(std::unique_ptr<ServerConnection> server, bool has_tables)
      : server_(std::move(server)), has_tables_(has_tables) {}
  [[nodiscard]] std::optional<LogError> UpdateRow(
      std::int64_t id, const char* sql, const std::vector<std::optional<std::string>>& values);
  [[nodiscard]] LogResult<std::vector<JobRecord>> OverlappingNow(Serial first, Serial last) const;

  // Mutable: reading runs statements on the one connection.
  std::unique_ptr<ServerConnection> server_;
  bool has_tables_ = false;
};

}  // namespace serial_engraver::joblog
