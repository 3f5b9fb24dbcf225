// The connection to a job log's PostgreSQL server: values travel apart from the
// SQL, failures name the server without its password, and the address is told
// apart from a file path.
#include "joblog/ServerConnection.h"

#include <gtest/gtest.h>

#include <string>

#include "joblog/ServerAddress.h"
#include "tests/support/TestServer.h"

namespace serial_engraver::joblog {
namespace {

using test_server::FreshTestDatabase;
using test_server::TestServerFolder;
using test_server::TestServerUri;

TEST(ServerAddress, OnlyPostgresqlUrisAreServers) {
  struct Case {
    const char* text;
    bool server;
  };
  for (const Case& c : {Case{"postgresql://u@host/db", true}, Case{"postgres://host", true},
                        Case{"postgresql:///db?host=/run/pg", true},
                        Case{"/home/op/jobs.sqlite", false}, Case{"jobs.sqlite", false},
                        Case{"postgresql:/x", false}, Case{"./postgresql://a", false},
                        Case{"host=db user=u", false}}) {
    EXPECT_EQ(IsServerAddress(c.text), c.server) << c.text;
  }
}

TEST(ServerAddress, DescribeNamesTheServerWithoutThePassword) {
  struct Case {
    const char* uri;
    const char* described;
  };
  for (const Case& c : {
           Case{"postgresql://shop:s3cret@db.example:5433/serials", "shop@db.example:5433/serials"},
           Case{"postgresql://shop@db.example/serials?password=s3cret&sslmode=require",
                "shop@db.example:5432/serials"},
           Case{"postgres://op:p%40ss@10.0.0.5/reg", "op@10.0.0.5:5432/reg"},
           Case{"postgresql://shop:s3cret@db.example:notaport/x", "shop@db.example:notaport/x"},
       }) {
    const std::string described = Describe(c.uri);
    EXPECT_EQ(described, c.described) << c.uri;
    EXPECT_EQ(described.find("s3cret"), std::string::npos);
  }
  // An address libpq cannot read is not repeated: it may hold a password.
  EXPECT_EQ(Describe("postgresql://shop:s3cret@db/x?nosuchoption=1"), "an unreadable server address");
}

TEST(ServerAddress, TellsAReadableAddressAndOneThatHoldsAPassword) {
  struct Case {
    const char* uri;
    bool readable;
    bool password;
  };
  for (const Case& c : {
           Case{"postgresql://station@db.shop.lan/serials", true, false},
           Case{"postgresql:///serials?host=/run/postgresql", true, false},
           Case{"postgresql://station:s3cret@db/serials", true, true},
           Case{"postgresql://station@db/serials?password=s3cret", true, true},
           Case{"postgresql://station@db/serials?nosuchoption=1", false, true},
           Case{"postgresql://[::1/serials", false, true},
           Case{"postgres://station@db/ser%zz", false, true},
       }) {
    EXPECT_EQ(IsReadableAddress(c.uri), c.readable) << c.uri;
    // One libpq cannot read is never kept either: it may hold one.
    EXPECT_EQ(HoldsPassword(c.uri), c.password) << c.uri;
  }
}

TEST(ServerAddress, LibpqsWordsLoseTheAddressAndItsPassword) {
  struct Case {
    const char* uri;
    const char* message;
    const char* left;  // what the message keeps
  };
  for (const Case& c : {
           Case{"postgresql://station:Sekr3t%zzPass@host/db",
                "invalid percent-encoded token: \"Sekr3t%zzPass\"",
                "invalid percent-encoded token: \"(password)\""},
           Case{"postgresql://station:Sekr3tPass@[::1/db",
                "end of string reached in URI: \"postgresql://station:Sekr3tPass@[::1/db\"",
                "end of string reached in URI: \"an unreadable server address\""},
           Case{"postgresql://station@db/x?password=Sekr3t%41",
                "password authentication failed (Sekr3tA, Sekr3t%41)",
                "password authentication failed ((password), (password))"},
           Case{"postgresql://station:Sekr3t@db/x", "no password in Sekr3", "no password in Sekr3"},
       }) {
    EXPECT_EQ(WithoutSecrets(c.message, c.uri), c.left) << c.uri;
  }
}

TEST(ServerConnection, RunsStatementsWithTheirValuesApart) {
  auto connection = ServerConnection::Connect(TestServerUri(FreshTestDatabase()));
  ASSERT_TRUE(connection) << connection.error().detail;
  EXPECT_TRUE(connection->Healthy());
  ASSERT_FALSE(connection->Execute("CREATE TABLE t (name TEXT, n BIGINT)"));
  // A value that would end the statement if it were spliced into the text.
  const std::string hostile = "x'); DROP TABLE t; --";
  auto inserted = connection->Run("INSERT INTO t VALUES ($1, $2)", {hostile, "42"});
  ASSERT_TRUE(std::holds_alternative<ServerRows>(inserted));
  auto rows = connection->Run("SELECT name, n FROM t WHERE n = $1", {"42"});
  ASSERT_TRUE(std::holds_alternative<ServerRows>(rows));
  const auto& read = std::get<ServerRows>(rows);
  ASSERT_EQ(read.Count(), 1);
  EXPECT_EQ(read.Text(0, 0), hostile);
  EXPECT_EQ(read.Int(0, 1), 42);
}

TEST(ServerConnection, AFailedStatementGivesTheServersState) {
  auto connection = ServerConnection::Connect(TestServerUri(FreshTestDatabase()));
  ASSERT_TRUE(connection) << connection.error().detail;
  auto failed = connection->Run("SELECT * FROM no_such_table");
  ASSERT_TRUE(std::holds_alternative<ServerFailure>(failed));
  EXPECT_EQ(std::get<ServerFailure>(failed).sqlstate, "42P01");
  EXPECT_EQ(std::get<ServerFailure>(failed).error.problem, LogProblem::Failed);
}

TEST(ServerConnection, AServerThatIsNotThereIsUnreachableAndNamedWithoutThePassword) {
  const std::string uri =
      "postgresql://shop:s3cret@/serials?host=" + TestServerFolder() + "/no-such-folder";
  auto connection = ServerConnection::Connect(uri);
  ASSERT_FALSE(connection);
  EXPECT_EQ(connection.error().problem, LogProblem::ServerUnreachable);
  EXPECT_EQ(connection.error().detail.find("s3cret"), std::string::npos);
}

TEST(ServerConnection, AMissingDatabaseIsRefused) {
  auto connection = ServerConnection::Connect(TestServerUri("no_such_database"));
  ASSERT_FALSE(connection);
  EXPECT_EQ(connection.error().problem, LogProblem::ServerRefused);
}

}  // namespace
}  // namespace serial_engraver::joblog
