#include "joblog/ServerConnection.h"

#include <array>
#include <charconv>
#include <vector>

#include "joblog/ServerAddress.h"
#include "joblog/ServerLibrary.h"

namespace serial_engraver::joblog {
namespace {

// How long connecting may take before the server counts as unreachable, unless
// the URI says otherwise (seconds).
constexpr const char* kConnectTimeout = "10";

// The server's words, without the line ends libpq leaves on them.
std::string Trimmed(const char* message) {
  std::string text = message != nullptr ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

// Which problem a failed statement is, from its SQLSTATE class.
LogProblem ProblemOf(std::string_view sqlstate, bool connected) {
  if (!connected || sqlstate.starts_with("08") || sqlstate.starts_with("57P")) {
    return LogProblem::ServerUnreachable;  // the connection was lost or the server shut down
  }
  if (sqlstate == "42501" || sqlstate.starts_with("28")) {
    return LogProblem::ServerRefused;  // no privilege, or not allowed in
  }
  if (sqlstate == "55P03") {
    return LogProblem::Busy;  // a lock not had within lock_timeout
  }
  if (sqlstate == "53100") {
    return LogProblem::DiskFull;
  }
  if (sqlstate == "25006") {
    return LogProblem::ReadOnly;  // a read-only server (a standby)
  }
  return LogProblem::Failed;
}

}  // namespace

std::int64_t ServerRows::Int(int row, int column) const {
  const std::string text = Text(row, column);
  std::int64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::int64_t ServerRows::Changed() const {
  const char* changed = PQcmdTuples(result_.get());
  std::int64_t value = 0;
  std::from_chars(changed, changed + std::char_traits<char>::length(changed), value);
  return value;
}

LogResult<ServerConnection> ServerConnection::Connect(const std::string& uri) {
  if (auto problem = ServerLibraryProblem()) {
    return LogError{LogProblem::Failed, std::move(*problem)};
  }
  std::string server = Describe(uri);
  if (!IsReadableAddress(uri)) {
    // libpq's message would quote the address, password and all: it is not repeated.
    return LogError{LogProblem::UnreadableAddress, server};
  }
  // The URI comes last so that its own options (a connect_timeout of its own)
  // win over these defaults.
  const std::array<const char*, 4> keywords{"connect_timeout", "fallback_application_name",
                                            "dbname", nullptr};
  const std::array<const char*, 4> values{kConnectTimeout, "serial-engraver", uri.c_str(),
                                          nullptr};
  std::unique_ptr<PGconn, ConnectionFree> connection(
      PQconnectdbParams(keywords.data(), values.data(), /*expand_dbname=*/1));
  if (!connection) {
    return LogError{LogProblem::Failed, "out of memory connecting to " + server};
  }
  if (PQstatus(connection.get()) != CONNECTION_OK) {
    std::string message = WithoutSecrets(Trimmed(PQerrorMessage(connection.get())), uri);
    // libpq says "password authentication failed" or "no password supplied" for a
    // server that would not let us in; anything else means it was not reached.
    const bool refused = message.find("authentication") != std::string::npos ||
                         message.find("password") != std::string::npos ||
                         message.find("does not exist") != std::string::npos ||
                         message.find("permission denied") != std::string::npos;
    return LogError{refused ? LogProblem::ServerRefused : LogProblem::ServerUnreachable,
                    std::move(message)};
  }
  // The server's notices ("already exists, skipping") are not the operator's
  // business: libpq would print them on standard error.
  PQsetNoticeProcessor(connection.get(), [](void*, const char*) {}, nullptr);
  return ServerConnection(std::move(connection), std::move(server), uri);
}

ServerFailure ServerConnection::FailureOf(const PGresult* result) const {
  const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  std::string sqlstate = state != nullptr ? state : "";
  const bool connected = PQstatus(connection_.get()) == CONNECTION_OK;
  std::string message = result != nullptr ? Trimmed(PQresultErrorMessage(result)) : "";
  if (message.empty()) {
    message = Trimmed(PQerrorMessage(connection_.get()));
  }
  // The server's words never hold the address, but a lost connection's may.
  message = WithoutSecrets(std::move(message), uri_);
  return ServerFailure{LogError{ProblemOf(sqlstate, connected), std::move(message)},
                       std::move(sqlstate)};
}

ServerResult<ServerRows> ServerConnection::Run(
    const std::string& sql, const std::vector<std::optional<std::string>>& values) {
  std::vector<const char*> texts;
  texts.reserve(values.size());
  for (const std::optional<std::string>& value : values) {
    texts.push_back(value ? value->c_str() : nullptr);
  }
  PGresult* result = PQexecParams(connection_.get(), sql.c_str(), static_cast<int>(texts.size()),
                                  nullptr, texts.data(), nullptr, nullptr, 0);
  const ExecStatusType status = result != nullptr ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
    ServerFailure failure = FailureOf(result);
    PQclear(result);
    return failure;
  }
  return ServerRows(result);
}

std::optional<ServerFailure> ServerConnection::ForEachRow(
    const std::string& sql, const std::function<void(const ServerRows&)>& each) {
  if (PQsendQueryParams(connection_.get(), sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0) ==
      0) {
    return FailureOf(nullptr);
  }
  PQsetSingleRowMode(connection_.get());
  std::optional<ServerFailure> failure;
  // Every result is read, also after a failure, so the connection is ready for
  // the next statement.
  while (PGresult* result = PQgetResult(connection_.get())) {
    const ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_SINGLE_TUPLE && !failure) {
      each(ServerRows(result));
      continue;
    }
    if (status != PGRES_TUPLES_OK && status != PGRES_SINGLE_TUPLE && !failure) {
      failure = FailureOf(result);
    }
    PQclear(result);
  }
  return failure;
}

std::optional<ServerFailure> ServerConnection::Execute(const char* sql) {
  PGresult* result = PQexec(connection_.get(), sql);
  const ExecStatusType status = result != nullptr ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  std::optional<ServerFailure> failure;
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
    failure = FailureOf(result);
  }
  PQclear(result);
  return failure;
}

}  // namespace serial_engraver::joblog
