// Reading a list of serials handed over by the shop's systems: the texts in
// order, or the first bad line by its number, and never more than a bounded
// read of a file that is no list.
#include "generator/SerialList.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "generator/JobLimits.h"

namespace serial_engraver {
namespace {

// Non-empty texts means the list must be taken. Otherwise the problem fields apply: line is 0
// where no line is at fault, and other_line is the earlier line a repeat matches.
struct ListCase {
  const char* name;
  std::string content;
  std::optional<std::string> column;
  std::vector<std::string> texts;  // the texts read, when the list is taken
  SerialListProblem problem = SerialListProblem::NoTexts;  // otherwise
  std::int64_t line = 0;
  std::string what = {};
  std::int64_t other_line = 0;
  // PrintTo makes gtest print only the row's name for a failing case, not its whole content.
  friend void PrintTo(const ListCase& row, std::ostream* out) { *out << row.name; }
};

class ListRows : public testing::TestWithParam<ListCase> {};

TEST_P(ListRows, GiveTheTextsInOrderOrTheFirstBadLine) {
  const ListCase& row = GetParam();
  std::istringstream in(row.content);
  const SerialListResult read = ReadSerialList(in, row.column);
  // No accepted list is empty, so an empty texts field can stand for "a refusal is expected".
  if (!row.texts.empty()) {
    // The streamed message is built only when the assertion fails, and ProblemOf is non-null in
    // that case.
    ASSERT_EQ(ProblemOf(read), nullptr) << "line " << ProblemOf(read)->line;
    EXPECT_EQ(std::get<std::vector<std::string>>(read), row.texts);
    return;
  }
  const SerialListError* error = ProblemOf(read);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->problem, row.problem);
  EXPECT_EQ(error->line, row.line);
  EXPECT_EQ(error->what, row.what);
  EXPECT_EQ(error->other_line, row.other_line);
}

using P = SerialListProblem;
// An empty column means the content is read as plain lines, one serial per line.
const std::optional<std::string> kNoColumn;

INSTANTIATE_TEST_SUITE_P(
    Rows, ListRows,
    testing::Values(
        ListCase{"AGoodList", "SN-001\nSN-002\nLOT 7/A.3\n", kNoColumn,
                 {"SN-001", "SN-002", "LOT 7/A.3"}},
        ListCase{"WindowsLineEndsAndAByteOrderMark", "\xEF\xBB\xBFSN1\r\nSN2\r\n", kNoColumn,
                 {"SN1", "SN2"}},
        ListCase{"NoEndAfterTheLastLine", "A\nB", kNoColumn, {"A", "B"}},
        ListCase{"BlankLinesAtTheEndAreIgnored", "A\nB\n\n\r\n\n", kNoColumn, {"A", "B"}},
        ListCase{"ARepeatedLine", "A1\nB2\nC3\nB2\n", kNoColumn, {}, P::Repeated, 4, "", 2},
        ListCase{"ARepeatReadAsAPersonReadsIt", "SN 1\nSN1\n", kNoColumn, {}, P::Repeated, 2,
                 "", 1},
        ListCase{"ABadCharacterOnLineSeven", "1\n2\n3\n4\n5\n6\nSN_7\n8\n", kNoColumn, {},
                 P::CharacterNotAllowed, 7, "_"},
        ListCase{"ALowerCaseLetter", "SN1\nsn2\n", kNoColumn, {}, P::CharacterNotAllowed, 2, "s"},
        ListCase{"AWholeUtf8Character", "A\n\xC3\x84" "1\n", kNoColumn, {},
                 P::CharacterNotAllowed, 2, "\xC3\x84"},
        ListCase{"AControlByteSpelledOut", "A\x01" "B\n", kNoColumn, {}, P::CharacterNotAllowed,
                 1, "\\x01"},
        ListCase{"ACommentLineIsNoSerial", "# lot 7\nA\n", kNoColumn, {}, P::CharacterNotAllowed,
                 1, "#"},
        ListCase{"ABlankLineBetweenTexts", "A\n\nB\n", kNoColumn, {}, P::BlankLine, 2},
        ListCase{"TwentyFiveCharacters", "A\n" + std::string(25, '7') + "\n", kNoColumn, {},
                 P::TextTooLong, 2},
        ListCase{"TwentyFourCharacters", std::string(24, '7') + "\n", kNoColumn,
                 {std::string(24, '7')}},
        ListCase{"ALeadingSpace", " A\n", kNoColumn, {}, P::SpaceAtEdge, 1},
        ListCase{"ATrailingSpace", "A \n", kNoColumn, {}, P::SpaceAtEdge, 1},
        ListCase{"TwoSpacesInARow", "A  B\n", kNoColumn, {}, P::SpacesInARow, 1},
        ListCase{"NothingButBlankLines", "\n\n", kNoColumn, {}, P::NoTexts, 0},
        ListCase{"AnEmptyFile", "", kNoColumn, {}, P::NoTexts, 0},
        ListCase{"AQuotedCommaIsNoSerialCharacter", "order,serial,part\n1,SN-1,X\n2,\"SN 2\",Y\n3,\"SN,3\",Z\n",
                 std::string("serial"), {}, P::CharacterNotAllowed, 4, ","},
        ListCase{"AnEscapedQuoteIsNoSerialCharacter",
                 "order,serial\r\n1,SN-1\r\n2,\"SN 2\"\r\n3,\"\"\"\"\r\n", std::string("serial"),
                 {}, P::CharacterNotAllowed, 4, "\""},
        ListCase{"ACsvColumnRead", "\"order\",\"serial\"\n1,SN-1\n2,\"SN 2\"\n\n",
                 std::string("serial"), {"SN-1", "SN 2"}},
        ListCase{"AMissingColumnIsNamed", "order,serial\n1,SN-1\n", std::string("SN"), {},
                 P::NoSuchColumn, 1, "SN"},
        ListCase{"ARowWithoutTheField", "order,serial\n1,SN-1\n2\n", std::string("serial"), {},
                 P::MissingField, 3},
        ListCase{"AnEmptyFieldBetweenRows", "order,serial\n1,SN-1\n2,\n3,SN-3\n",
                 std::string("serial"), {}, P::BlankLine, 3},
        ListCase{"AnUnclosedQuote", "order,serial\n1,\"SN-1\n", std::string("serial"), {},
                 P::UnclosedQuote, 2},
        ListCase{"AHeaderAlone", "order,serial\n", std::string("serial"), {}, P::NoTexts, 0}),
    [](const testing::TestParamInfo<ListCase>& row) { return std::string(row.param.name); });

// A file that is no list is refused after a bounded read, whatever its size.
struct BoundCase {
  const char* name;
  std::string content;
  SerialListProblem problem;
  std::int64_t line;
  friend void PrintTo(const BoundCase& row, std::ostream* out) { *out << row.name; }
};

class Bounds : public testing::TestWithParam<BoundCase> {};

// Only the line where the bound was crossed is checked, not the texts read before it.
TEST_P(Bounds, StopTheReadAtTheFirstLineBeyondThem) {
  std::istringstream in(GetParam().content);
  const SerialListResult read = ReadSerialList(in, std::nullopt);
  const SerialListError* error = ProblemOf(read);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->problem, GetParam().problem);
  EXPECT_EQ(error->line, GetParam().line);
}

// Writes the lines "1" to count, each one different, so only the count limit can stop the read.
std::string NumberedLines(std::int64_t count) {
  std::string lines;
  for (std::int64_t n = 1; n <= count; ++n) {
    lines += std::to_string(n) + "\n";
  }
  return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Bounds,
    testing::Values(
        BoundCase{"ALineOfMegabytes", "A\n" + std::string(3'000'000, 'B') + "\n",
                  P::LineTooLong, 2},
        BoundCase{"MoreTextsThanAJobHasPlates", NumberedLines(kMaxPlateCount + 1),
                  P::TooManyTexts, kMaxPlateCount + 1},
        BoundCase{"EndlessBlankLines", "A\n" + std::string(200'000, '\n'), P::TooManyLines,
                  kMaxListLines + 1}),
    [](const testing::TestParamInfo<BoundCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace serial_engraver
