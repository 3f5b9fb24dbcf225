// --digits: every number padded with zeros to a fixed width, centred as the wider
// text; a number longer than the width refused before anything is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ProcessRunner.h"

namespace serial_engraver {
namespace {

using testing_support::RunCli;

// One row of the table: the arguments before the output option, the exit status expected, and a
// piece of text that must turn up in standard output when that status is 0, or in standard error
// otherwise.
struct WidthCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  std::string shown;  // in the program on success, in the message on refusal
  // Prints only the row's name, so a failing row is reported by its name instead of by its
  // argument list.
  friend void PrintTo(const WidthCase& row, std::ostream* out) { *out << row.name; }
};

class FixedDigits : public testing::TestWithParam<WidthCase> {};

TEST_P(FixedDigits, PadOrRefuseTheNumbers) {
  std::vector<std::string> args = GetParam().args;
  // Every row sends the program to standard output, the only place the test reads it from.
  args.insert(args.end(), {"--output", "-"});
  const auto result = RunCli(args);
  EXPECT_EQ(result.status, GetParam().status) << result.err;
  // The stream is picked by the expected status, not the actual one, so when the status is wrong
  // the text is looked for in the other stream.
  const std::string& said = GetParam().status == 0 ? result.out : result.err;
  EXPECT_NE(said.find(GetParam().shown), std::string::npos) << said;
  // A refused run must leave standard output empty, since the width check comes before any program
  // text is written.
  if (GetParam().status != 0) {
    EXPECT_TRUE(result.out.empty());
  }
}

// Without --digits, 0042 is engraved as 42. With six digits, 42 becomes 000042 and the Y move in
// the shown text grows from 0.062 to 0.31. A count of 2 from 99999 reaches 100000, which has six
// digits, so width 5 refuses the whole run even though its first number fits. Widths 1 and 16 and
// the word six all get the same range message with status 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixedDigits,
    testing::Values(WidthCase{"OffEngravesTheValue",
                              {"--start", "0042", "--count", "1"},
                              0,
                              "\r\n;42\r\nG91 G28 Z0\r\nG90 G0 X0 Y0\r\nG90 G0 Z-.050\r\n"
                              "G91 G0 Y+0.062\r\n"},
                    WidthCase{
                        "SixDigitsFor42",
                        {"--start", "42", "--count", "1", "--digits", "6"},
                        0,
                        "\r\n;000042\r\nG91 G28 Z0\r\nG90 G0 X0 Y0\r\nG90 G0 Z-.050\r\n"
                        "G91 G0 Y+0.31\r\nG91 M98 P20\r\n"},
                    WidthCase{"FiveDigitsFor99999",
                              {"--start", "99999", "--count", "1", "--digits", "5"},
                              0,
                              "\r\n;99999\r\n"},
                    WidthCase{"FiveDigitsRefuse99999To100000",
                              {"--start", "99999", "--count", "2", "--digits", "5"},
                              2,
                              "more digits than the fixed number of digits"},
                    WidthCase{"FifteenDigitsForZero",
                              {"--start", "0", "--count", "1", "--digits", "15"},
                              0,
                              "\r\n;000000000000000\r\n"},
                    WidthCase{"OneDigitRefused",
                              {"--start", "1", "--count", "1", "--digits", "1"},
                              2,
                              "must be 2 to 15"},
                    WidthCase{"SixteenDigitsRefused",
                              {"--start", "1", "--count", "1", "--digits", "16"},
                              2,
                              "must be 2 to 15"},
                    WidthCase{"NotANumberRefused",
                              {"--start", "1", "--count", "1", "--digits", "six"},
                              2,
                              "must be 2 to 15"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace serial_engraver
