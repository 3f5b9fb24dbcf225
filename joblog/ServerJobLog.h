// The serial registry on a PostgreSQL server, shared by every station of a
// shop: the same records, states and guard on engraved texts as the job log
// file. Serials are taken one station at a time (a lock the server holds for the
// reservation's transaction), and the server refuses by itself a second claim
// on the same counter values of the same serial format (an exclusion
// constraint), whatever a program does.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "joblog/LogImport.h"
#include "joblog/Registry.h"
#include "joblog/ServerConnection.h"

namespace serial_engraver::joblog {

class ServerJobLog final : public Registry {
 public:
  // Connects to the server the URI names. With Creation::IfMissing the tables
  // are made (in a database that holds no other tables) or brought up to date;
  // Creation::Existing brings them up to date and refuses a database without
  // them; with Creation::Never nothing is made and a database without them reads
  // as an empty log.
  [[nodiscard]] static LogResult<ServerJobLog> Open(const std::string& uri, Creation creation);

  [[nodiscard]] LogResult<Reservation> Reserve(const JobRecord& record,
                                               const std::vector<std::int64_t>& accepted,
                                               bool accept_all) override;
  [[nodiscard]] std::optional<LogError> Confirm(std::int64_t id,
                                                const JobRecord& written) override;
  [[nodiscard]] std::optional<LogError> MarkFailed(std::int64_t id, const std::string& reason,
                                                   std::string_view state) override;
  [[nodiscard]] LogResult<bool> Void(std::int64_t id, const std::string& reason) override;
  [[nodiscard]] LogResult<bool> Release(std::int64_t id, const std::string& reason) override;
  [[nodiscard]] LogResult<std::optional<std::string>> StateOf(std::int64_t id) const override;
  [[nodiscard]] std::optional<LogError> ForEachRecord(
      const std::function<void(const JobRecord&)>& each) const override;
  [[nodiscard]] LogResult<std::vector<JobRecord>> All() const override;
  [[nodiscard]] LogResult<std::vector<JobRecord>> Sharing(const JobRecord& record) const override;
  [[nodiscard]] LogResult<std::vector<JobRecord>> Holding(std::string_view text) const override;
  [[nodiscard]] LogResult<std::optional<Serial>> NextSerial(
      const SerialTexts& texts) const override;
  [[nodiscard]] bool created() const override { return created_; }
  [[nodiscard]] bool exists() const override { return has_tables_; }
  void StopWaitingOn(std::stop_token /*stop*/) override {}

  // Copies a station's jobs (file_jobs, oldest first, with their file numbers)
  // into the registry in one transaction that holds the registry's lock: all of
  // them or none. Each job keeps its record (state, reason, time, user, host) and
  // gets a registry number; a job an earlier import copied is left as it was. A
  // job whose texts a registry job or an earlier job of the file engraved is a
  // clash: with any clash nothing is copied, unless allow_repeat, when they are
  // copied as agreed repeats (claiming no counter values). A failed job holds no
  // texts, so it never clashes.
  [[nodiscard]] LogResult<ImportReport> Import(const std::vector<JobRecord>& file_jobs,
                                               bool allow_repeat);

  // The server as messages name it: "user@host:port/database", no password.
  [[nodiscard]] const std::string& server() const { return server_->server(); }

 private:
  ServerJobLog(std::unique_ptr<ServerConnection> server, bool has_tables)
      : server_(std::move(server)), has_tables_(has_tables) {}
  [[nodiscard]] std::optional<LogError> UpdateRow(
      std::int64_t id, const char* sql, const std::vector<std::optional<std::string>>& values);
  // The jobs with a run of texts that may share a text with one of runs; each
  // job's runs are checked against its texts.
  [[nodiscard]] LogResult<std::vector<JobRecord>> Candidates(const std::vector<TextRun>& runs) const;
  // Adds record with its runs of texts, inside the caller's transaction; gives its id.
  [[nodiscard]] std::variant<std::int64_t, ServerFailure> InsertRecord(
      const JobRecord& record, bool claims, const std::optional<std::string>& source);
  [[nodiscard]] LogResult<ImportReport> ImportNow(const std::vector<JobRecord>& file_jobs,
                                                  bool allow_repeat);
  [[nodiscard]] LogResult<Reservation> ReserveNow(const JobRecord& record,
                                                  const std::vector<std::int64_t>& accepted,
                                                  bool accept_all);

  std::unique_ptr<ServerConnection> server_;
  bool has_tables_ = false;
  bool created_ = false;
};

}  // namespace serial_engraver::joblog
