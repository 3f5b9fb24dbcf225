// The registry's PostgreSQL test server (tests/registry/test-server.sh, started by
// CTest around every suite added with NEEDS_SERVER): where it listens, and a
// fresh database on it for each test, so tests running side by side never meet.
#pragma once

#include <libpq-fe.h>

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace serial_engraver::test_server {

// The user every test connects as: the cluster's owner, allowed everything.
inline constexpr const char* kTestServerUser = "registry_admin";

// The one user who must give a password (tests/registry/test-server.sh makes
// it): for the tests that a password never leaves the connection.
inline constexpr const char* kPasswordUser = "station_with_password";
inline constexpr const char* kTestPassword = "engraver-test-secret-8472";

// The socket folder of the running test server; throws when none runs, so a
// missing server fails the test instead of skipping it.
inline std::string TestServerFolder() {
  std::ifstream state(SERIAL_ENGRAVER_TEST_SERVER_STATE);
  std::string folder;
  if (!std::getline(state, folder) || folder.empty()) {
    throw std::runtime_error(
        "the registry test server is not running (CTest starts it: run the tests through ctest)");
  }
  return folder;
}

// The URI of database on the test server as user (no password: the socket
// trusts its users).
inline std::string TestServerUri(const std::string& database, const std::string& user = kTestServerUser) {
  return "postgresql://" + user + "@/" + database + "?host=" + TestServerFolder();
}

// Runs SQL as the cluster's owner on database; throws with the server's words when
// it fails.
inline void RunAsOwner(const std::string& database, const std::string& sql) {
  PGconn* connection = PQconnectdb(TestServerUri(database).c_str());
  if (PQstatus(connection) != CONNECTION_OK) {
    const std::string message = PQerrorMessage(connection);
    PQfinish(connection);
    throw std::runtime_error("cannot reach the test server: " + message);
  }
  PGresult* result = PQexec(connection, sql.c_str());
  const ExecStatusType status = PQresultStatus(result);
  const std::string message = PQresultErrorMessage(result);
  PQclear(result);
  PQfinish(connection);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    throw std::runtime_error(sql + ": " + message);
  }
}

// Makes a new, empty database on the test server and gives its name.
inline std::string FreshTestDatabase() {
  static std::atomic<int> made{0};
  const std::string name = "test_" + std::to_string(::getpid()) + "_" + std::to_string(++made);
  RunAsOwner("postgres", "CREATE DATABASE " + name);
  return name;
}

}  // namespace serial_engraver::test_server
