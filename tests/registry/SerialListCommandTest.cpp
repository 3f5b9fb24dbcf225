// A list of serials through the command line, against a job log file and
// against the registry on the PostgreSQL test server: the list is taken whole or
// refused by its first bad line, and its texts are guarded both ways against
// the texts of counted jobs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "joblog/OpenRegistry.h"
#include "tests/support/FileText.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/ScratchFolderTest.h"
#include "tests/support/TestServer.h"

namespace serial_engraver {
namespace {

namespace fs = std::filesystem;
using testing_support::RunCli;
using testing_support::ShellQuoted;

enum class Kind { File, Server };

struct ListRow {
  const char* name;
  std::string list;                  // the file's content
  std::vector<std::string> options;  // beside --serials FILE
  int status;
  std::string message;  // a part of standard error; empty: none expected
  std::string first;    // the listed job's first and last text when it is written
  std::string last;
  bool from_standard_input = false;
  friend void PrintTo(const ListRow& row, std::ostream* out) { *out << row.name; }
};

class SerialListCommand : public testing_support::ScratchFolderTest,
                 public testing::WithParamInterface<std::tuple<Kind, ListRow>> {
 protected:
  std::string Registry() {
    if (registry_.empty()) {
      registry_ = std::get<0>(GetParam()) == Kind::File
                      ? (folder_ / "jobs.sqlite").string()
                      : test_server::TestServerUri(test_server::FreshTestDatabase());
    }
    return registry_;
  }

  std::vector<joblog::JobRecord> Recorded() {
    auto opened = joblog::OpenRegistry(Registry(), joblog::Creation::Never);
    EXPECT_TRUE(opened) << (opened ? "" : opened.error().detail);
    return opened ? opened.value()->All().value() : std::vector<joblog::JobRecord>{};
  }

 private:
  std::string registry_;
};

TEST_P(SerialListCommand, TakeTheListWholeOrRefuseItByItsFirstBadLine) {
  const ListRow& row = std::get<1>(GetParam());
  // The registry already holds the counted texts 100 to 109.
  const auto counted = RunCli({"--start", "100", "--count", "10", "--output",
                               (folder_ / "counted.gc").string(), "--log", Registry(),
                               "--create-log"});
  ASSERT_EQ(counted.status, 0) << counted.err;
  const fs::path list = folder_ / "serials.txt";
  std::ofstream(list, std::ios::binary) << row.list;
  const fs::path output = folder_ / "listed.gc";
  std::vector<std::string> args{"--serials", row.from_standard_input ? "-" : list.string(),
                                "--output", output.string(), "--log", Registry()};
  args.insert(args.end(), row.options.begin(), row.options.end());
  const auto result =
      RunCli(args, row.from_standard_input ? "cat " + ShellQuoted(list.string()) + " |" : "");
  EXPECT_EQ(result.status, row.status) << result.err;
  if (!row.message.empty()) {
    EXPECT_NE(result.err.find(row.message), std::string::npos) << result.err;
  }
  const auto recorded = Recorded();
  EXPECT_EQ(fs::exists(output), row.status == 0);
  ASSERT_EQ(recorded.size(), row.status == 0 ? 2U : 1U);
  if (row.status == 0) {
    EXPECT_EQ(recorded[1].first_serial, row.first);
    EXPECT_EQ(recorded[1].last_serial, row.last);
    EXPECT_EQ(recorded[1].serial_format, joblog::kListedFormat);
  }
}

std::string RowName(const testing::TestParamInfo<std::tuple<Kind, ListRow>>& param) {
  return std::string(std::get<0>(param.param) == Kind::File ? "File" : "Server") +
         std::get<1>(param.param).name;
}

INSTANTIATE_TEST_SUITE_P(
    Both, SerialListCommand,
    testing::Combine(
        testing::Values(Kind::File, Kind::Server),
        testing::Values(
            ListRow{"AGoodList", "A1\nB 22\n110\n\n", {}, 0, "", "A1", "110"},
            ListRow{"ARepeatedLine", "A1\nB2\nA1\n", {}, 2,
                    "serials.txt: the serial is the one on line 1", "", ""},
            ListRow{"ABadCharacterOnLineSeven", "S1\nS2\nS3\nS4\nS5\nS6\nS_7\nS8\n", {}, 2,
                    "serials.txt: the character \"_\" cannot be engraved", "", ""},
            ListRow{"ATextInTheRegistry", "Q1\n105\nQ2\n", {}, 2,
                    "serial 105 was engraved before", "", ""},
            ListRow{"ATextInTheRegistryAllowedAgain", "Q1\n105\n", {"--allow-repeat"}, 0,
                    "serial 105 was engraved before", "Q1", "105"},
            ListRow{"ACsvColumn", "order,serial,part\n1,LOT-1,X\n2,\"LOT 2\",Y\n",
                    {"--serials-column", "serial"}, 0, "", "LOT-1", "LOT 2"},
            ListRow{"AMissingCsvColumn", "order,serial\n1,LOT-1\n",
                    {"--serials-column", "SN"}, 2,
                    "serials.txt: the header has no column \"SN\"", "", ""},
            ListRow{"StandardInput", "S-1\nS-2\n", {}, 0, "", "S-1", "S-2", true},
            ListRow{"AFixtureTakesTheListInOrder", "F1\nF2\nF3\n",
                    {"--grid", "2x1", "--pitch", "1,1"}, 0, "", "F1", "F3"})),
    RowName);

class ListedTextCommand : public testing_support::ScratchFolderTest,
                    public testing::WithParamInterface<Kind> {};

TEST_P(ListedTextCommand, ACountedJobOverAListedTextIsRefusedNamingIt) {
  const std::string registry = GetParam() == Kind::File
                                   ? (folder_ / "jobs.sqlite").string()
                                   : test_server::TestServerUri(test_server::FreshTestDatabase());
  const fs::path list = folder_ / "serials.txt";
  std::ofstream(list) << "LOT7\n7000\n";
  const auto listed = RunCli({"--serials", list.string(), "--output",
                              (folder_ / "listed.gc").string(), "--log", registry,
                              "--create-log"});
  ASSERT_EQ(listed.status, 0) << listed.err;
  const fs::path counted = folder_ / "counted.gc";
  const auto over = RunCli({"--start", "6995", "--count", "10", "--output", counted.string(),
                            "--log", registry});
  EXPECT_EQ(over.status, 2);
  EXPECT_NE(over.err.find("serial 7000 was engraved before"), std::string::npos) << over.err;
  EXPECT_FALSE(fs::exists(counted));
  const auto beside = RunCli({"--start", "7001", "--count", "10", "--output", counted.string(),
                              "--log", registry});
  EXPECT_EQ(beside.status, 0) << beside.err;
}

INSTANTIATE_TEST_SUITE_P(Both, ListedTextCommand, testing::Values(Kind::File, Kind::Server),
                         [](const testing::TestParamInfo<Kind>& param) {
                           return std::string(param.param == Kind::File ? "File" : "Server");
                         });

}  // namespace
}  // namespace serial_engraver
