// The owner of one libpq connection to a job log on a PostgreSQL server, and SQL
// run on it with its values always passed apart from the text (never spliced
// into it). Used inside joblog/ only.
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "joblog/LogError.h"

namespace serial_engraver::joblog {

struct ServerResultFree {
  void operator()(PGresult* result) const { PQclear(result); }
};

// The rows one statement gave.
class ServerRows {
 public:
  explicit ServerRows(PGresult* result) : result_(result) {}

  [[nodiscard]] int Count() const { return PQntuples(result_.get()); }
  [[nodiscard]] bool IsNull(int row, int column) const {
    return PQgetisnull(result_.get(), row, column) != 0;
  }
  [[nodiscard]] std::string Text(int row, int column) const {
    return {PQgetvalue(result_.get(), row, column),
            static_cast<std::size_t>(PQgetlength(result_.get(), row, column))};
  }
  [[nodiscard]] std::int64_t Int(int row, int column) const;
  // How many rows an INSERT, UPDATE or DELETE changed.
  [[nodiscard]] std::int64_t Changed() const;

 private:
  std::unique_ptr<PGresult, ServerResultFree> result_;
};

// Why a statement failed on the server: the problem for the front ends, and the
// server's SQLSTATE for the caller that expects one (an exclusion violation).
struct ServerFailure {
  LogError error;
  std::string sqlstate;
};

template <typename T>
using ServerResult = std::variant<T, ServerFailure>;

class ServerConnection {
 public:
  // Connects to the server the URI names; the failure names the server as
  // Describe does, never the URI itself.
  [[nodiscard]] static LogResult<ServerConnection> Connect(const std::string& uri);

  // Runs one statement with its values as parameters ($1, $2, ...; nothing for
  // NULL), in text form.
  [[nodiscard]] ServerResult<ServerRows> Run(
      const std::string& sql, const std::vector<std::optional<std::string>>& values = {});

  // Runs one query and calls each with every row as it arrives (a ServerRows of
  // one row), one row in memory at a time.
  [[nodiscard]] std::optional<ServerFailure> ForEachRow(
      const std::string& sql, const std::function<void(const ServerRows&)>& each);

  // Runs SQL that gives no rows (several statements allowed, no values).
  [[nodiscard]] std::optional<ServerFailure> Execute(const char* sql);

  // The server as messages name it: "user@host:port/database".
  [[nodiscard]] const std::string& server() const { return server_; }

  // True while the connection to the server holds.
  [[nodiscard]] bool Healthy() const { return PQstatus(connection_.get()) == CONNECTION_OK; }

 private:
  struct ConnectionFree {
    void operator()(PGconn* connection) const { PQfinish(connection); }
  };
  ServerConnection(std::unique_ptr<PGconn, ConnectionFree> connection, std::string server,
                   std::string uri)
      : connection_(std::move(connection)), server_(std::move(server)), uri_(std::move(uri)) {}
  [[nodiscard]] ServerFailure FailureOf(const PGresult* result) const;

  std::unique_ptr<PGconn, ConnectionFree> connection_;
  std::string server_;
  std::string uri_;  // as given, for taking it out of libpq's messages
};

}  // namespace serial_engraver::joblog
