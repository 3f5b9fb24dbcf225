// GRBL's rules applied to every line of whole grbl programs, the smallest job and
// the largest ones (32766 plates of 15-digit numbers, at the largest text height
// whose numbers still fit; the same with texts of 24 characters), every character
// of the table: only the words GRBL 1.1 documents, at most one word of
// each modal group on a line, every line within its 80-character line buffer once
// spaces and comments are gone, and nothing of sub-programs. The text is checked
// as it is written, so the largest file never has to be held in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <streambuf>
#include <string>
#include <unordered_set>
#include <vector>

#include "TestJobs.h"

namespace serial_engraver {
namespace {

// GRBL 1.1's supported G and M codes, by modal group; "non-modal" may repeat
// neither. Codes as written after the letter.
const std::map<std::string, std::string> kGroupOfCode = {{"G0", "motion"},
                                                         {"G1", "motion"},
                                                         {"G2", "motion"},
                                                         {"G3", "motion"},
                                                         {"G38.2", "motion"},
                                                         {"G38.3", "motion"},
                                                         {"G38.4", "motion"},
                                                         {"G38.5", "motion"},
                                                         {"G80", "motion"},
                                                         {"G17", "plane"},
                                                         {"G18", "plane"},
                                                         {"G19", "plane"},
                                                         {"G90", "distance"},
                                                         {"G91", "distance"},
                                                         {"G91.1", "arc IJK distance"},
                                                         {"G93", "feed mode"},
                                                         {"G94", "feed mode"},
                                                         {"G20", "units"},
                                                         {"G21", "units"},
                                                         {"G40", "cutter compensation"},
                                                         {"G43.1", "tool length"},
                                                         {"G49", "tool length"},
                                                         {"G54", "coordinate system"},
                                                         {"G55", "coordinate system"},
                                                         {"G56", "coordinate system"},
                                                         {"G57", "coordinate system"},
                                                         {"G58", "coordinate system"},
                                                         {"G59", "coordinate system"},
                                                         {"G61", "control mode"},
                                                         {"G4", "non-modal"},
                                                         {"G10", "non-modal"},
                                                         {"G28", "non-modal"},
                                                         {"G28.1", "non-modal"},
                                                         {"G30", "non-modal"},
                                                         {"G30.1", "non-modal"},
                                                         {"G53", "non-modal"},
                                                         {"G92", "non-modal"},
                                                         {"G92.1", "non-modal"},
                                                         {"M0", "stopping"},
                                                         {"M1", "stopping"},
                                                         {"M2", "stopping"},
                                                         {"M30", "stopping"},
                                                         {"M3", "spindle"},
                                                         {"M4", "spindle"},
                                                         {"M5", "spindle"},
                                                         {"M7", "coolant"},
                                                         {"M8", "coolant"},
                                                         {"M9", "coolant"},
                                                         {"M56", "override control"}};

// GRBL's line buffer holds 80 characters including the end of the string.
constexpr std::size_t kLineBuffer = 80;

// The line as GRBL keeps it: comments and spaces removed.
std::string Kept(const std::string& line) {
  std::string kept;
  bool comment = false;
  for (const char c : line) {
    if (c == '(') {
      comment = true;
    } else if (c == ')') {
      comment = false;
    } else if (!comment && c != ' ') {
      kept += c;
    }
  }
  return kept;
}

// The words of a kept line: a letter and the number after it.
std::vector<std::string> Words(const std::string& kept) {
  std::vector<std::string> words;
  for (const char c : kept) {
    if (c >= 'A' && c <= 'Z') {
      words.emplace_back(1, c);
    } else if (!words.empty()) {
      words.back() += c;
    } else {
      words.emplace_back(1, c);  // a line that does not start with a letter
    }
  }
  return words;
}

// The code of a G or M word without leading zeros: "G01" is "G1".
std::string Code(const std::string& word) {
  std::string number = word.substr(1);
  while (number.size() > 1 && number.front() == '0' && number[1] != '.') {
    number.erase(0, 1);
  }
  return word.substr(0, 1) + number;
}

struct Rule {
  const char* name;
  // Empty when the line keeps the rule, else what is wrong.
  std::function<std::string(const std::string& line)> check;
};

const std::vector<Rule> kRules = {
    {"OnlyDocumentedWords",
     [](const std::string& line) -> std::string {
       for (const std::string& word : Words(Kept(line))) {
         const char letter = word[0];
         if (letter == 'G' || letter == 'M') {
           if (kGroupOfCode.count(Code(word)) == 0) {
             return "unsupported " + word;
           }
         } else if (std::string("FIJKLNPRSTXYZ").find(letter) == std::string::npos) {
           return "unsupported letter in " + word;
         }
       }
       return {};
     }},
    {"AtMostOneWordOfEachModalGroup",
     [](const std::string& line) -> std::string {
       std::set<std::string> groups;
       std::set<char> letters;
       for (const std::string& word : Words(Kept(line))) {
         if (word[0] == 'G' || word[0] == 'M') {
           const auto group = kGroupOfCode.find(Code(word));
           if (group != kGroupOfCode.end() && !groups.insert(group->second).second) {
             return "second " + group->second + " word " + word;
           }
         } else if (!letters.insert(word[0]).second) {
           return "repeated " + std::string(1, word[0]);
         }
       }
       return {};
     }},
    {"FitsTheLineBufferWithoutSpacesAndComments",
     [](const std::string& line) -> std::string {
       const std::size_t length = Kept(line).size();
       return length < kLineBuffer ? "" : std::to_string(length) + " characters";
     }},
    {"NoSubProgramWords",
     [](const std::string& line) -> std::string {
       const std::string kept = Kept(line);
       if (kept.find_first_of("ON%") != std::string::npos) {
         return "O, N or %";
       }
       for (const std::string& word : Words(kept)) {
         if (Code(word) == "M98" || Code(word) == "M99") {
           return word;
         }
       }
       return {};
     }},
    {"CommentsOnlyInParenthesesAndClosed",
     [](const std::string& line) -> std::string {
       if (line.find(';') != std::string::npos) {
         return "a ; comment";
       }
       const auto open = std::count(line.begin(), line.end(), '(');
       const auto close = std::count(line.begin(), line.end(), ')');
       return open == close && open <= 1 ? "" : "unbalanced or nested parentheses";
     }},
    // GRBL takes G53's axis words as machine coordinates only in a rapid or a feed
    // move; the files say which on the same line, whatever motion was in force.
    {"MachineCoordinatesWithG0OrG1OnTheLine",
     [](const std::string& line) -> std::string {
       const std::vector<std::string> words = Words(Kept(line));
       const auto has = [&words](const char* code) {
         return std::any_of(words.begin(), words.end(),
                            [code](const std::string& word) { return Code(word) == code; });
       };
       return !has("G53") || has("G0") || has("G1") ? "" : "G53 without G0 or G1";
     }},
    {"PrintableAsciiEndedByLfAlone",
     [](const std::string& line) -> std::string {
       for (const char c : line) {
         if (c < ' ' || c > '~') {
           return "character " + std::to_string(static_cast<int>(static_cast<unsigned char>(c)));
         }
       }
       return {};
     }},
};

// Applies every rule to each line as the program is written, and keeps the first
// line breaking each rule, the first and last lines and the line count.
class RuleChecker : public std::streambuf {
 public:
  std::map<std::string, std::string> broken;  // rule name -> line number and reason
  std::string first_line;
  std::string last_line;
  std::int64_t lines = 0;
  bool ends_with_line_end = true;

  void Finish() {
    if (!line_.empty()) {
      ends_with_line_end = false;
      Check();
    }
  }

 protected:
  std::streamsize xsputn(const char* data, std::streamsize count) override {
    for (std::streamsize i = 0; i < count; ++i) {
      Put(data[i]);
    }
    return count;
  }
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      Put(traits_type::to_char_type(c));
    }
    return traits_type::not_eof(c);
  }

 private:
  void Put(char c) {
    if (c == '\n') {
      Check();
      line_.clear();
    } else {
      line_ += c;
    }
  }

  void Check() {
    ++lines;
    if (lines == 1) {
      first_line = line_;
    }
    last_line = line_;
    // Most lines repeat (the same digit cut again): each text is checked once.
    if (!checked_.insert(line_).second) {
      return;
    }
    for (const Rule& rule : kRules) {
      if (broken.count(rule.name) == 0) {
        if (const std::string reason = rule.check(line_); !reason.empty()) {
          broken[rule.name] = "line " + std::to_string(lines) + " \"" + line_ + "\": " + reason;
        }
      }
    }
  }

  std::string line_;
  std::unordered_set<std::string> checked_;
};

struct GrblJob {
  const char* name;
  const char* start;
  const char* count;
  const char* height;
  const char* depth;
  const char* safe_z;
  const char* feed;
  int orientation;
  const char* format = "{N}";
  Retract retract = Retract::MachineTop;
  FixtureEntries fixture = {};
};

// A fixture of work offsets, every one GRBL has, one of them skipped.
FixtureEntries GrblOffsets() {
  FixtureEntries fixture;
  fixture.kind = FixtureKind::Offsets;
  fixture.offsets = {"G54", "G55", "G56", "G57", "G58", "G59"};
  fixture.skips = {4};
  return fixture;
}

// A 10x10 grid in snake order, with a clearance and skips.
FixtureEntries GrblGrid() {
  FixtureEntries fixture;
  fixture.kind = FixtureKind::Grid;
  fixture.columns = 10;
  fixture.rows = 10;
  fixture.pitch_x = "-2";
  fixture.pitch_y = "2.5";
  fixture.order = SlotOrder::Snake;
  fixture.skips = {3, 7, 100};
  fixture.clearance_z = ".5";
  return fixture;
}

class GrblRules : public testing::TestWithParam<GrblJob> {};

TEST_P(GrblRules, HoldOnEveryLineOfTheWholeFile) {
  const GrblJob& job = GetParam();
  JobSettings entries = testing_support::DefaultJob(job.start, job.count);
  entries.text_height = job.height;
  entries.depth = job.depth;
  entries.safe_z = job.safe_z;
  entries.feed_rate = job.feed;
  entries.controller = ControllerProfile::Grbl;
  entries.serial_format = job.format;
  entries.retract = job.retract;
  entries.fixture = job.fixture;
  ApplyOrientation(entries, job.orientation);
  RuleChecker checker;
  std::ostream out(&checker);
  WriteProgram(out, testing_support::Prepared(entries));
  checker.Finish();

  for (const Rule& rule : kRules) {
    EXPECT_EQ(checker.broken.count(rule.name), 0U)
        << rule.name << ": " << checker.broken[rule.name];
  }
  EXPECT_TRUE(checker.ends_with_line_end);
  EXPECT_EQ(checker.first_line, "G20 G17 G90 G94");
  EXPECT_EQ(checker.last_line, "G90 M30");
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, GrblRules,
    testing::Values(GrblJob{"SmallestOnePlateOfOneDigit", "0", "1", ".04", ".001", ".025", ".5", 2},
                    // 15-digit numbers whose lead move still stays below 10^15 inches.
                    GrblJob{"LargestEveryPlateAndLongestNumbers", "999999999967234", "32766",
                            "123456789012.345", ".020", "1.000", "30", 5},
                    // Every character of the table, in two texts of at most 24 characters.
                    GrblJob{"EveryCharacterFirstHalf", "1", "2", ".124", ".002", ".050", "10", 7,
                            "0123456789ABCDEFGHIJ{N}"},
                    GrblJob{"EveryCharacterSecondHalf", "1", "2", ".124", ".002", ".050", "10", 7,
                            "KLMNOPQRSTUVWXYZ-/. {N}"},
                    GrblJob{"RetractToTheSafeZAlone", "98", "3", ".124", ".002", ".050", "10", 6,
                            "{N}", Retract::SafeZ},
                    // 24 characters on every plate: nine of the format, fifteen digits.
                    GrblJob{"LargestEveryPlateAndLongestTexts", "999999999967234", "32766",
                            "123456789012.345", ".020", "1.000", "30", 8, "SN-XYZ/Q.{N}"},
                    GrblJob{"WorkOffsetsUpToG59", "98", "12", ".124", ".002", ".050", "10", 2,
                            "{N}", Retract::MachineTop, GrblOffsets()},
                    GrblJob{"LargestOnAGridWithAClearance", "999999999967234", "32766", ".124",
                            ".002", ".050", "10", 5, "{N}", Retract::MachineTop, GrblGrid()}),
    [](const auto& row) { return std::string(row.param.name); });

// The rules themselves catch what they are for.
TEST(GrblRuleTable, RefusesLinesGrblRejects) {
  const auto broken = [](const std::string& line) {
    std::vector<std::string> names;
    for (const Rule& rule : kRules) {
      if (!rule.check(line).empty()) {
        names.push_back(rule.name);
      }
    }
    return names;
  };
  EXPECT_EQ(broken("G91 M98 P21"),
            (std::vector<std::string>{"OnlyDocumentedWords", "NoSubProgramWords"}));
  EXPECT_EQ(broken("O20"), (std::vector<std::string>{"OnlyDocumentedWords", "NoSubProgramWords"}));
  EXPECT_EQ(broken("G0 G1 X1"), (std::vector<std::string>{"AtMostOneWordOfEachModalGroup"}));
  EXPECT_EQ(broken("G90 G91"), (std::vector<std::string>{"AtMostOneWordOfEachModalGroup"}));
  EXPECT_EQ(broken("X" + std::string(80, '1')),
            (std::vector<std::string>{"FitsTheLineBufferWithoutSpacesAndComments"}));
  EXPECT_EQ(broken("G0 X1 (" + std::string(100, 'c') + ")"), (std::vector<std::string>{}));
  EXPECT_EQ(broken(";1234"), (std::vector<std::string>{"OnlyDocumentedWords",
                                                       "CommentsOnlyInParenthesesAndClosed"}));
  EXPECT_EQ(broken("G90 M0\r"),
            (std::vector<std::string>{"OnlyDocumentedWords", "PrintableAsciiEndedByLfAlone"}));
  EXPECT_EQ(broken("G53 Z0"), (std::vector<std::string>{"MachineCoordinatesWithG0OrG1OnTheLine"}));
  EXPECT_EQ(broken("G53 G0 Z0"), (std::vector<std::string>{}));
  EXPECT_EQ(broken("G91 G2 X-0.031 Y+0.031 R0.031"), (std::vector<std::string>{}));
}

}  // namespace
}  // namespace serial_engraver
