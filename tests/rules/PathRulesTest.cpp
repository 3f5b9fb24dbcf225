// The output location's text operations.
#include "rules/PathRules.h"

#include <gtest/gtest.h>

#include <string>

namespace serial_engraver {
namespace {

// kPathSeparator as a one-character string, so the expected paths below are built from it rather
// than from a literal slash.
const std::string kSep(1, kPathSeparator);

// One table row: its name (which becomes the generated test's name), the text given and the text
// expected back.
struct PathCase {
  const char* name;
  std::string input;
  std::string output;
};

class SanitizedName : public testing::TestWithParam<PathCase> {};

TEST_P(SanitizedName, DropsTheNineForbiddenCharacters) {
  EXPECT_EQ(SanitizeFileName(GetParam().input), GetParam().output);
}

// The lambda turns each row's name into its test's name, so row names must be unique and made only
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SanitizedName,
    testing::Values(PathCase{"PlainNameUnchanged", "Engraving_M2.GC", "Engraving_M2.GC"},
                    PathCase{"EachForbiddenCharacterDropped", "a/b\\c:d*e?f\"g<h>i|j",
                             "abcdefghij"},
                    PathCase{"OnlyForbiddenCharacters", "/\\:*?\"<>|", ""},
                    PathCase{"SpacesAndDotsStay", " my job .GC", " my job .GC"},
                    PathCase{"TraversalLosesItsSeparators", "../../etc/passwd", "....etcpasswd"},
                    PathCase{"NonAsciiStays", "Schild_\xc3\xa4.GC", "Schild_\xc3\xa4.GC"}),
    [](const auto& row) { return std::string(row.param.name); });

// Exactly one separator is added whatever the folder ends with. So "C:" plus a separator gets a
// second one, and an empty file name leaves the folder with a trailing separator.
TEST(ComposeOutputPath, AlwaysAddsOneSeparator) {
  EXPECT_EQ(ComposeOutputPath("/home/op", "a.GC"), "/home/op" + kSep + "a.GC");
  EXPECT_EQ(ComposeOutputPath("C:" + kSep, "a.GC"), "C:" + kSep + kSep + "a.GC");
  EXPECT_EQ(ComposeOutputPath("/home/op", ""), "/home/op" + kSep);
}

class AbbreviatedPath : public testing::TestWithParam<PathCase> {};

// Paths of up to 50 characters are expected back unchanged. Longer ones keep their first 23
// characters, then "....", then their last 23, which makes 50 in all.
TEST_P(AbbreviatedPath, KeepsFiftyCharactersAtMost) {
  EXPECT_EQ(AbbreviatePath(GetParam().input), GetParam().output);
}

// n letters cycling a to z, so each position holds a known character and a wrong cut point shows
// in the result; Numbered(28) ends in "ab".
std::string Numbered(std::size_t length) {
  std::string text;
  for (std::size_t i = 1; i <= length; ++i) {
    text += static_cast<char>('a' + (i - 1) % 26);
  }
  return text;
}

// With 51 characters the tail starts at index 28, and with 200 at 177. Both keep 23 characters, so
// 23 + 4 + 23 = 50.
INSTANTIATE_TEST_SUITE_P(
    Cases, AbbreviatedPath,
    testing::Values(PathCase{"ShortUnchanged", "/home/op", "/home/op"},
                    PathCase{"FiftyShownWhole", Numbered(50), Numbered(50)},
                    PathCase{"FiftyOneShortened", Numbered(51),
                             Numbered(51).substr(0, 23) + "...." + Numbered(51).substr(28)},
                    PathCase{"TwoHundredShortened", Numbered(200),
                             Numbered(200).substr(0, 23) + "...." + Numbered(200).substr(177)},
                    // 50 two-byte characters are 50 characters, not 100.
                    PathCase{"CountsCharactersNotBytes",
                             [] {
                               // Fifty two-byte UTF-8 characters: 100 bytes, but 50 characters, so
                               // the path is not shortened.
                               std::string s;
                               for (int i = 0; i < 50; ++i) s += "\xc3\xa4";
                               return s;
                             }(),
                             [] {
                               std::string s;
                               for (int i = 0; i < 50; ++i) s += "\xc3\xa4";
                               return s;
                             }()},
                    PathCase{"NeverSplitsACharacter",
                             [] {
                               // Sixty two-byte characters: 120 bytes and 60 characters, over the
                               // limit, so the path is shortened.
                               std::string s;
                               for (int i = 0; i < 60; ++i) s += "\xc3\xa4";
                               return s;
                             }(),
                             [] {
                               // 23 whole characters (46 bytes) on each side of "....", so neither
                               // cut falls between the two bytes of one character.
                               std::string a;
                               for (int i = 0; i < 23; ++i) a += "\xc3\xa4";
                               return a + "...." + a;
                             }()}),
    [](const auto& row) { return std::string(row.param.name); });

class DriveRoot : public testing::TestWithParam<PathCase> {};

// DriveRootPath is expected to keep the text before the first space and add one separator. So "c:
// [SYSTEM]" gives "c:" plus a separator, and an empty entry gives the separator alone.
TEST_P(DriveRoot, IsTheTextBeforeTheFirstSpaceAndASeparator) {
  EXPECT_EQ(DriveRootPath(GetParam().input), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(Cases, DriveRoot,
                         testing::Values(PathCase{"LabelledDrive", "c: [SYSTEM]", "c:" + kSep},
                                         PathCase{"NoLabel", "d:", "d:" + kSep},
                                         PathCase{"Empty", "", kSep}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace serial_engraver
