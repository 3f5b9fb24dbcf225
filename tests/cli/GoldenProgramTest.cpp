// Whole program files compared byte for byte with reviewed golden files.
//
// Each folder of tests/golden holds "arguments" (one command line) and
// "expected.gc". After reviewing a deliberate change of the output, re-approve
// with SERIAL_ENGRAVER_APPROVE_GOLDEN=1, which rewrites the expected files.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ProcessRunner.h"
#include "cli/CommandLine.h"

namespace serial_engraver {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadWhole;

const fs::path kGoldenRoot = SERIAL_ENGRAVER_GOLDEN_DIR;

std::vector<std::string> GoldenCases() {
  std::vector<std::string> cases;
  for (const auto& entry : fs::directory_iterator(kGoldenRoot)) {
    cases.push_back(entry.path().filename().string());
  }
  std::sort(cases.begin(), cases.end());
  return cases;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) {
    words.push_back(word);
  }
  return words;
}

std::string ProgramFor(const std::string& golden_case) {
  std::vector<std::string> args = Words(ReadWhole(kGoldenRoot / golden_case / "arguments"));
  // The golden programs are written again and again: never into a job log.
  args.insert(args.end(), {"--output", "-", "--no-log", "--allow-repeat"});
  const std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunCommandLine(views, out, err), ExitStatus::Written) << err.str();
  return out.str();
}

// The first line where the texts differ, shown readably.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream e(expected);
  std::istringstream a(actual);
  std::string el;
  std::string al;
  for (int line = 1;; ++line) {
    const bool more_e = static_cast<bool>(std::getline(e, el));
    const bool more_a = static_cast<bool>(std::getline(a, al));
    if (!more_e && !more_a) {
      return "the texts differ only in their last bytes";
    }
    if (el != al || more_e != more_a) {
      return "line " + std::to_string(line) + ": expected \"" + (more_e ? el : "<end>") +
             "\", got \"" + (more_a ? al : "<end>") + "\"";
    }
  }
}

void ExpectMatchesGolden(const std::string& golden_case, const std::string& actual) {
  const fs::path expected_path = kGoldenRoot / golden_case / "expected.gc";
  if (std::getenv("SERIAL_ENGRAVER_APPROVE_GOLDEN") != nullptr) {
    std::ofstream(expected_path, std::ios::binary) << actual;
    return;
  }
  const std::string expected = ReadWhole(expected_path);
  EXPECT_TRUE(expected == actual) << golden_case << ": " << FirstDifference(expected, actual);
}

class GoldenProgram : public testing::TestWithParam<std::string> {};

TEST_P(GoldenProgram, IsWrittenByteForByte) {
  ExpectMatchesGolden(GetParam(), ProgramFor(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenProgram, testing::ValuesIn(GoldenCases()),
                         [](const auto& row) {
                           std::string name = row.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// A decimal-comma locale must not change a single byte.
TEST(GoldenProgramUnderDecimalComma, IsUnchanged) {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  // Fails rather than skips without the locale: scripts/setup generates it.
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "the de_DE.UTF-8 locale is not installed";
  std::locale::global(std::locale("de_DE.UTF-8"));
  std::vector<std::string> programs;
  for (const std::string& golden_case : GoldenCases()) {
    programs.push_back(ProgramFor(golden_case));
  }
  std::locale::global(std::locale::classic());
  std::setlocale(LC_ALL, saved.c_str());
  const std::vector<std::string> cases = GoldenCases();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ExpectMatchesGolden(cases[i], programs[i]);
  }
}

// The built program writes only the program to standard output.
TEST(GoldenProgramOnStandardOutput, IsTheOnlyOutput) {
  const auto result = testing_support::RunCli({"--start", "1234", "--count", "2", "--output", "-"});
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.err.empty()) << result.err;
  ExpectMatchesGolden("safe-worked-example", result.out);
}

}  // namespace
}  // namespace serial_engraver
