// Text that is not UTF-8 (a path from a Latin-1 folder, a cut-off character)
// stored on a server that takes UTF-8 only: each stray byte as \xNN, valid text
// as it is.
#include "joblog/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

namespace serial_engraver::joblog {
namespace {

struct Utf8Case {
  const char* name;
  std::string text;
  std::string stored;
  friend void PrintTo(const Utf8Case& row, std::ostream* out) { *out << row.name; }
};

class Stored : public testing::TestWithParam<Utf8Case> {};

TEST_P(Stored, AsValidUtf8) { EXPECT_EQ(ValidUtf8(GetParam().text), GetParam().stored); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Stored,
    testing::Values(
        Utf8Case{"PlainAscii", "/jobs/a.gc", "/jobs/a.gc"},
        Utf8Case{"ValidAccentsAndSymbols", "/jobs/\xC3\xA9t\xC3\xA9/\xE2\x82\xAC\xF0\x9F\x94\xA7.gc",
                 "/jobs/\xC3\xA9t\xC3\xA9/\xE2\x82\xAC\xF0\x9F\x94\xA7.gc"},
        Utf8Case{"Latin1Byte", "/jobs/\xE9t\xE9.gc", "/jobs/\\xE9t\\xE9.gc"},
        Utf8Case{"CutOffCharacterAtTheEnd", "reason \xE2\x82", "reason \\xE2\\x82"},
        Utf8Case{"LoneContinuationByte", "a\x80z", "a\\x80z"},
        Utf8Case{"OverlongSlash", "\xC0\xAF", "\\xC0\\xAF"},
        Utf8Case{"Surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        Utf8Case{"PastTheLastCharacter", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        Utf8Case{"BackslashesStayAsTheyAre", "C:\\jobs\\x41", "C:\\jobs\\x41"},
        Utf8Case{"Empty", "", ""}),
    [](const testing::TestParamInfo<Utf8Case>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace serial_engraver::joblog
