// A listed job's program: the same bytes as the job that counts the same texts,
// the parts taking the texts in order (through a fixture's slots too), and
// --result json naming every part's listed text, or the list's problem by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/ProcessRunner.h"
#include "tests/support/ScratchFolderTest.h"

namespace serial_engraver {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ReadWhole;
using testing_support::RunCli;

struct SameBytesCase {
  const char* name;
  // Options that make the texts by counting from a start number.
  std::vector<std::string> counted;  // the counting options
  std::string list;                  // the same texts, listed
  std::vector<std::string> common;   // the other options both jobs take
  friend void PrintTo(const SameBytesCase& row, std::ostream* out) { *out << row.name; }
};

class ListedProgram : public testing_support::ScratchFolderTest,
                      public testing::WithParamInterface<SameBytesCase> {};

// Both runs write the program to standard output with --no-log, so the two programs are compared
// as captured bytes.
TEST_P(ListedProgram, IsByteForByteTheProgramOfTheSameTextsCounted) {
  const SameBytesCase& row = GetParam();
  std::vector<std::string> counted = row.counted;
  counted.insert(counted.end(), row.common.begin(), row.common.end());
  counted.insert(counted.end(), {"--output", "-", "--no-log"});
  const fs::path list = folder_ / "serials.txt";
  // The list is written in binary, so its lines end in LF alone as the rows give them.
  std::ofstream(list, std::ios::binary) << row.list;
  std::vector<std::string> listed{"--serials", list.string()};
  listed.insert(listed.end(), row.common.begin(), row.common.end());
  listed.insert(listed.end(), {"--output", "-", "--no-log"});
  const auto expected = RunCli(counted);
  const auto actual = RunCli(listed);
  ASSERT_EQ(expected.status, 0) << expected.err;
  ASSERT_EQ(actual.status, 0) << actual.err;
  // This guards against the equality below passing only because both outputs are empty.
  EXPECT_FALSE(actual.out.empty());
  EXPECT_EQ(actual.out, expected.out);
}

// In each row, the listed lines are exactly the texts the counting options produce, in the same
// order. In the check-character row the characters are given as the counted job computes them. The
// last argument names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListedProgram,
    testing::Values(
        SameBytesCase{"NumbersAlone", {"--start", "98", "--count", "4"}, "98\n99\n100\n101\n", {}},
        SameBytesCase{"AFormatAndDigits",
                      {"--start", "9", "--count", "3", "--format", "SN-{N}", "--digits", "3"},
                      "SN-009\nSN-010\nSN-011\n",
                      {"--controller", "linuxcnc"}},
        SameBytesCase{"AGridOfSlots",
                      {"--start", "1", "--count", "5", "--format", "LOT {N}"},
                      "LOT 1\nLOT 2\nLOT 3\nLOT 4\nLOT 5\n",
                      {"--controller", "grbl", "--grid", "3x2", "--pitch", "1,1", "--skip", "2",
                       "--order", "snake"}},
        SameBytesCase{"ACheckCharacterAfterTheNumber",
                      {"--start", "41", "--count", "3", "--format", "A{N}{C}"},
                      "A41D\nA42B\nA439\n",
                      {}}),
    [](const testing::TestParamInfo<SameBytesCase>& row) { return std::string(row.param.name); });

class ListedResult : public testing_support::ScratchFolderTest {
 protected:
  // Each call writes the same file in the scratch folder, so a second call replaces the first
  // list.
  fs::path List(const std::string& content) {
    const fs::path list = folder_ / "serials.txt";
    std::ofstream(list, std::ios::binary) << content;
    return list;
  }
};

TEST_F(ListedResult, NamesEveryPartsListedTextInItsLoadAndSlot) {
  const fs::path program = folder_ / "plates.gc";
  // A 2x1 grid holds two plates per load, so the three texts fill load 1 slots 1 and 2, then load
  // 2 slot 1.
  const auto run = RunCli({"--serials", List("Q-7\nA 1\nZZ\n").string(), "--grid", "2x1",
                           "--pitch", "1,1", "--output", program.string(), "--log",
                           (folder_ / "jobs.sqlite").string(), "--create-log", "--result",
                           "json"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The whole of standard output is parsed as one value, which holds only because the program goes
  // to a file and the answer is all that is printed.
  const json answer = json::parse(run.out);
  const json parts = answer.at("parts");
  ASSERT_EQ(parts.size(), 3U);
  const std::vector<std::tuple<int, int, std::string>> expected{
      {1, 1, "Q-7"}, {1, 2, "A 1"}, {2, 1, "ZZ"}};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EXPECT_EQ(parts[i].at("load"), std::get<0>(expected[i]));
    EXPECT_EQ(parts[i].at("slot"), std::get<1>(expected[i]));
    EXPECT_EQ(parts[i].at("text"), std::get<2>(expected[i]));
  }
  const std::string bytes = ReadWhole(program);
  // Comment lines in the program appear in list order.
  EXPECT_LT(bytes.find(";Q-7\r\n"), bytes.find(";A 1\r\n"));
  EXPECT_LT(bytes.find(";A 1\r\n"), bytes.find(";ZZ\r\n"));
  // The log keeps them as engraved, each with its plate.
  const auto texts =
      RunCli({"--log", (folder_ / "jobs.sqlite").string(), "--log-export", "-", "--texts"});
  ASSERT_EQ(texts.status, 0) << texts.err;
  EXPECT_EQ(texts.out,
            "job,plate,load,slot,text,state,reason\r\n"
            "1,1,1,1,Q-7,written,\r\n"
            "1,2,1,2,A 1,written,\r\n"
            "1,3,2,1,ZZ,written,\r\n");
}

TEST_F(ListedResult, ThePictureShowsTheFirstListedText) {
  const auto run =
      RunCli({"--serials", List("LOT-77\nB2\n").string(), "--preview", "-", "--no-log"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("LOT-77"), std::string::npos) << run.out.substr(0, 400);
  EXPECT_EQ(run.out.find("B2"), std::string::npos) << "the first plate alone";
}

TEST_F(ListedResult, ALongListEngravedBeforeIsNamedByItsFirstTextsAndCounted) {
  std::string texts;
  // Thirty texts, S-0 to S-29, all engraved by the first run.
  for (int i = 0; i < 30; ++i) {
    texts += "S-" + std::to_string(i) + "\n";
  }
  const std::string log = (folder_ / "jobs.sqlite").string();
  const fs::path list = List(texts);
  ASSERT_EQ(RunCli({"--serials", list.string(), "--output", (folder_ / "a.gc").string(), "--log",
                    log, "--create-log"})
                .status,
            0);
  const auto again = RunCli(
      {"--serials", list.string(), "--output", (folder_ / "b.gc").string(), "--log", log});
  // The second run repeats every text and is refused with status 2.
  EXPECT_EQ(again.status, 2);
  // The message names the first twenty texts, S-0 to S-19, then counts the remaining 30 - 20 = 10,
  // so S-20 never appears.
  EXPECT_NE(again.err.find("serials S-0, S-1, S-2,"), std::string::npos) << again.err;
  EXPECT_NE(again.err.find("S-19 and 10 more were engraved before"), std::string::npos)
      << again.err;
  EXPECT_EQ(again.err.find("S-20"), std::string::npos) << again.err;
}

struct ListRefusalCase {
  const char* name;
  std::string list;
  std::vector<std::string> options;
  const char* problem;  // as --result json names it
  const char* message;  // the start of its sentence
  friend void PrintTo(const ListRefusalCase& row, std::ostream* out) { *out << row.name; }
};

class ListRefusals : public ListedResult, public testing::WithParamInterface<ListRefusalCase> {};

// Every row is refused with status 2, the answer names the problem, and the sentence appears whole
// on standard error.
TEST_P(ListRefusals, AreNamedByTheirProblemAndWriteNothing) {
  const ListRefusalCase& row = GetParam();
  const fs::path program = folder_ / "plates.gc";
  std::vector<std::string> args{"--serials", List(row.list).string(), "--output",
                                program.string(), "--no-log", "--result", "json"};
  args.insert(args.end(), row.options.begin(), row.options.end());
  const auto run = RunCli(args);
  EXPECT_EQ(run.status, 2);
  const json answer = json::parse(run.out);
  EXPECT_EQ(answer.at("problem"), row.problem);
  const std::string message = answer.at("message");
  EXPECT_TRUE(message.starts_with(row.message)) << message;
  EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
  // A refused list writes no program file at all.
  EXPECT_FALSE(fs::exists(program));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListRefusals,
    testing::Values(
        ListRefusalCase{"ARepeatedText", "A\nB\nA\n", {}, "Repeated", "line 3 of "},
        ListRefusalCase{"ABadCharacterOnLineSeven", "1\n2\n3\n4\n5\n6\n7a\n", {},
                        "CharacterNotAllowed", "line 7 of "},
        ListRefusalCase{"NoText", "\n\n", {}, "NoTexts", ""},
        ListRefusalCase{"BesideACount", "A\n", {"--count", "1"}, "Usage",
                        "--serials gives the job's serials and their count: --count cannot go"},
        ListRefusalCase{"BesideAFormat", "A\n", {"--format", "SN{N}"}, "Usage",
                        "--serials gives the job's serials and their count: --format cannot go"},
        ListRefusalCase{"WithTheClassicFile", "1\n", {"--classic"}, "Usage",
                        "--classic writes the standard file as first written, which cannot "
                        "carry --serials"}),
    [](const testing::TestParamInfo<ListRefusalCase>& row) { return std::string(row.param.name); });

TEST(SerialListColumn, GoesWithAList) {
  // --serials-column is given with counting options and no --serials.
  const auto run = RunCli({"--start", "1", "--count", "1", "--serials-column", "SN", "--output",
                           "-", "--no-log"});
  // Misplaced options are refused with status 2, as in the refusal rows.
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--serials-column goes with --serials FILE"), std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace serial_engraver
