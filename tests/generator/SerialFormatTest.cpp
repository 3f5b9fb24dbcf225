// The serial format: which templates are read, the texts they engrave, and the
// number a text is read back to.
#include "serial/SerialFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "generator/CharacterGlyphs.h"
#include "serial/CheckCharacter.h"
#include "serial/SerialTexts.h"

namespace serial_engraver {
namespace {

constexpr CalendarDate kDate{2026, 3, 9};  // a Monday: ISO week 11, day 68

// Parses the format, fixes its date fields at kDate, and builds the texts with the given number
// width. std::get throws if the format is refused, failing the test.
SerialTexts TextsOf(const std::string& text, int width) {
  const FormatResult parsed = SerialFormat::Parse(text);
  return SerialTexts(std::get<SerialFormat>(parsed).Resolved(kDate), width);
}

// A width of 0 means no padding. first and last are plate numbers, and the two texts are what each
// must engrave and read back from.
struct TextCase {
  const char* name;
  std::string format;
  int width;
  std::uint64_t first;
  std::uint64_t last;
  std::string first_text;
  std::string last_text;
};

class FormatTexts : public testing::TestWithParam<TextCase> {};

// Each text must read back through Match to the number that produced it, so Text and Match are
// checked as a pair.
TEST_P(FormatTexts, EngravesTheTextsOfTheFirstAndLastPlate) {
  const SerialTexts texts = TextsOf(GetParam().format, GetParam().width);
  EXPECT_EQ(texts.Text(GetParam().first), GetParam().first_text);
  EXPECT_EQ(texts.Text(GetParam().last), GetParam().last_text);
  EXPECT_EQ(texts.Match(GetParam().first_text), GetParam().first);
  EXPECT_EQ(texts.Match(GetParam().last_text), GetParam().last);
}

// "0{N}.5" with width 5 pads 1 to "00001" between the literal "0" and ".5", giving "000001.5".
// 79462 gets the check digit 3, appended right after the number.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTexts,
    testing::Values(
        TextCase{"TheNumberAloneIsTheNumber", "{N}", 0, 98, 100, "98", "100"},
        TextCase{"TheNumberAlonePadded", "{N}", 6, 42, 43, "000042", "000043"},
        TextCase{"LettersBeforeThePaddedNumber", "SN-{N}", 6, 1, 123, "SN-000001", "SN-000123"},
        TextCase{"EveryDateField", "{YYYY}/{MM}/{DD} {N}", 0, 7, 8, "2026/03/09 7", "2026/03/09 8"},
        TextCase{"ShortYearWeekAndDayOfYear", "{YY}W{WW}D{DDD}-{N}", 3, 5, 6, "26W11D068-005",
                 "26W11D068-006"},
        TextCase{"DigitCheckAfterTheNumber", "{N}{C}", 0, 79462, 79462, "794623", "794623"},
        TextCase{"LetterCheckSkipsMarks", "A-{N}{C}", 0, 1, 2, "A-1W", "A-2U"},
        TextCase{"LiteralDigitsAndMarks", "0{N}.5", 5, 1, 99999, "000001.5", "099999.5"}),
    [](const auto& row) { return std::string(row.param.name); });

// what holds the offending piece as shown to the user. It is empty when the problem concerns the
// whole format rather than one piece of it.
struct RefusalCase {
  const char* name;
  std::string format;
  FormatProblem problem;
  std::string what;
};

class FormatRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(FormatRefusals, NamesWhatIsWrong) {
  const FormatResult parsed = SerialFormat::Parse(GetParam().format);
  // ProblemOf gives null when the format was taken. ASSERT stops the test before the dereferences
  // below.
  const FormatError* error = ProblemOf(parsed);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->problem, GetParam().problem);
  EXPECT_EQ(error->what, GetParam().what);
}

// A "{" inside an open field leaves that field unclosed at the inner brace, so "{Y{N}}" reports
// "{Y". An empty format has no number. A lone "}" counts as an ordinary disallowed character. A
// multi-byte sequence is reported whole, but a lone lead byte is reported alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatRefusals,
    testing::Values(
        RefusalCase{"UnknownField", "SN-{X}{N}", FormatProblem::UnknownField, "{X}"},
        RefusalCase{"LowerCaseFieldIsUnknown", "{n}", FormatProblem::UnknownField, "{n}"},
        RefusalCase{"UnclosedField", "SN-{N", FormatProblem::UnclosedField, "{N"},
        RefusalCase{"FieldInsideAField", "{Y{N}}", FormatProblem::UnclosedField, "{Y"},
        RefusalCase{"NoNumber", "SN-{YY}", FormatProblem::NoNumber, ""},
        RefusalCase{"Empty", "", FormatProblem::NoNumber, ""},
        RefusalCase{"TwoNumbers", "{N}-{N}", FormatProblem::SecondNumber, ""},
        RefusalCase{"LowerCaseLetter", "sn{N}", FormatProblem::CharacterNotAllowed, "s"},
        RefusalCase{"Underscore", "SN_{N}", FormatProblem::CharacterNotAllowed, "_"},
        RefusalCase{"LoneClosingBrace", "{N}}", FormatProblem::CharacterNotAllowed, "}"},
        // Shown as typed, not as a broken first byte.
        RefusalCase{"NonAsciiLetterWhole", "SN\xC3\xA9{N}", FormatProblem::CharacterNotAllowed,
                    "\xC3\xA9"},
        RefusalCase{"ThreeByteCharacterWhole", "\xE2\x82\xAC{N}",
                    FormatProblem::CharacterNotAllowed, "\xE2\x82\xAC"},
        RefusalCase{"BrokenSequenceByteAlone", "\xC3{N}", FormatProblem::CharacterNotAllowed,
                    "\xC3"},
        // A check character needs something to check.
        RefusalCase{"CheckFirst", "{C}{N}", FormatProblem::CheckOverNothing, ""},
        RefusalCase{"CheckAfterPunctuationOnly", "-{C}{N}", FormatProblem::CheckOverNothing, ""},
        RefusalCase{"CheckFirstAfterNumber", "{C}{N}{C}", FormatProblem::CheckOverNothing, ""}),
    [](const auto& row) { return std::string(row.param.name); });

// A format as typed: the spaces of a text as a person reads it. Parse alone
// still reads such a format, as a job logged before keeps it.
struct TypedCase {
  // A missing problem means ParseTyped must accept the format.
  const char* name;
  std::string format;
  std::optional<FormatProblem> problem;  // nothing: taken
};

class TypedFormats : public testing::TestWithParam<TypedCase> {};

// ParseTyped is the stricter reading. A space at either end, or two spaces in a row, is refused
// there but still accepted by Parse.
TEST_P(TypedFormats, RefuseSpacesNoOneCanSee) {
  const FormatResult typed = SerialFormat::ParseTyped(GetParam().format);
  const FormatError* error = ProblemOf(typed);
  // A missing error becomes nullopt, so an accepted row compares equal to its own nullopt.
  EXPECT_EQ(error != nullptr ? std::optional(error->problem) : std::nullopt, GetParam().problem);
  if (GetParam().problem == FormatProblem::SpaceAtEdge ||
      GetParam().problem == FormatProblem::SpacesInARow) {
    EXPECT_EQ(ProblemOf(SerialFormat::Parse(GetParam().format)), nullptr)
        << "a logged job's format is still read";
  }
}

// "sn {N} " has both a lower-case letter and a trailing space. The disallowed character is the
// problem reported, so the space checks come after the character check.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedFormats,
    testing::Values(TypedCase{"OneSpaceInside", "SN {N}", std::nullopt},
                    TypedCase{"SpacesApart", "A {YY} {N}", std::nullopt},
                    TypedCase{"TrailingSpace", "{N} ", FormatProblem::SpaceAtEdge},
                    TypedCase{"LeadingSpace", " {N}", FormatProblem::SpaceAtEdge},
                    TypedCase{"TwoSpacesInARow", "SN  {N}", FormatProblem::SpacesInARow},
                    TypedCase{"OtherFaultsFirst", "sn {N} ", FormatProblem::CharacterNotAllowed}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SerialTexts, ComparesTextsWithoutTheirSpaces) {
  // Compared drops every space, so texts that differ only in spaces compare equal.
  const SerialTexts spaced = TextsOf("SN {N} A", 6);
  EXPECT_EQ(spaced.Text(42), "SN 000042 A");
  EXPECT_EQ(spaced.Compared(42), "SN000042A");
  EXPECT_EQ(spaced.MatchCompared("SN000042A"), 42u);
  // ComparedText does the same to a typed text, turning "S N0000 42A" into "SN000042A" before
  // matching.
  EXPECT_EQ(spaced.MatchCompared(ComparedText("S N0000 42A")), 42u) << "spaces anywhere";
  // Five digits against a width of 6 does not match, even with the spaces gone.
  EXPECT_EQ(spaced.MatchCompared("SN00042A"), std::nullopt) << "the width still counts";
  // The compared text from the spaced format reads back through a format written without spaces.
  EXPECT_EQ(TextsOf("SN{N}A", 6).MatchCompared(spaced.Compared(42)), 42u);
  // Runs(9, 10) splits where the digit count changes: 9 has one digit and 10 has two.
  const std::vector<TextRun> runs = TextsOf("SN {N}", 0).Runs(9, 10);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].first_text, "SN9");
  EXPECT_EQ(runs[1].last_text, "SN10");
  const SerialTexts checked = TextsOf("A {N}{C}", 0);
  // The check character is worked out over the text without its spaces, so the compared form
  // carries a valid check.
  EXPECT_EQ(checked.MatchCompared(checked.Compared(17)), 17u) << "a check character skips spaces";
}

TEST(SerialFormat, ResolvedTemplateReadsBackToTheSameTexts) {
  const SerialFormat format =
      std::get<SerialFormat>(SerialFormat::Parse("SN {YY}-{N}{C}")).Resolved(kDate);
  // Resolved writes the date fields out as text, so {YY} at kDate becomes "26", while {N} and {C}
  // stay fields.
  EXPECT_EQ(format.Template(), "SN 26-{N}{C}");
  const SerialTexts again(std::get<SerialFormat>(SerialFormat::Parse(format.Template())), 4);
  EXPECT_EQ(again.Text(17), SerialTexts(format, 4).Text(17));
  // FixedLength counts the characters that do not depend on the number: the six of "SN 26-" plus
  // the one check character makes 7.
  EXPECT_EQ(format.FixedLength(), 7);
}

// Published worked examples of the two hybrid systems of ISO/IEC 7064:
// MOD 11,10: 79462 gives 3 (the test data of the stdnum packages' ISO 7064 module,
// python-stdnum's stdnum.iso7064.mod_11_10 and its JavaScript port stdnum-js),
// and 00200667308 gives 5, the German VAT number 002006673085 of the same tests.
// MOD 37,36: A12425GABC1234002 gives M (the example of python-stdnum's
// stdnum.iso7064.mod_37_36, taken from the standard's annex).
struct CheckCase {
  const char* name;
  std::string before;
  char check;
};

class CheckCharacters : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckCharacters, MatchPublishedExamples) {
  EXPECT_EQ(CheckCharacter(GetParam().before), GetParam().check);
}

// Marks such as "-", "/", "." and spaces are left out of the check, so the marked strings give the
// same characters as the plain ones. A text of digits alone keeps the MOD 11,10 result.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckCharacters,
    testing::Values(CheckCase{"Mod11_10Digits", "79462", '3'},
                    CheckCase{"Mod11_10LongerNumber", "00200667308", '5'},
                    CheckCase{"Mod37_36Letters", "A12425GABC1234002", 'M'},
                    CheckCase{"MarksAreSkipped", "A-12425/GABC.1234 002", 'M'},
                    CheckCase{"DigitsWithMarksStayMod11_10", "79-462", '3'}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SerialTexts, ReadsBackOnlyTextsItEngraves) {
  const SerialTexts padded = TextsOf("SN-{N}{C}", 6);
  const std::string text = padded.Text(123);
  EXPECT_EQ(padded.Match(text), 123u);
  std::string wrong_check = text;
  // The last character becomes '0', or '1' if it already was '0', so the check is wrong whatever
  // it was.
  wrong_check.back() = wrong_check.back() == '0' ? '1' : '0';
  // Each of these must be refused: the wrong check, the number unpadded, seven digits where the
  // width is six, another prefix, and the prefix with nothing after it.
  for (const std::string& other :
       {wrong_check, std::string("SN-123") + text.back(), std::string("SN-0000123"),
        std::string("AB-000123") + text.back(), std::string("SN-")}) {
    EXPECT_EQ(padded.Match(other), std::nullopt) << other;
  }
  const SerialTexts plain = TextsOf("{N}", 0);
  // With width 0 nothing is padded, so a leading zero makes a text the format never writes. "0"
  // alone is still the number 0.
  EXPECT_EQ(plain.Match("042"), std::nullopt) << "no leading zero without a width";
  EXPECT_EQ(plain.Match("0"), 0u);
}

TEST(SerialTexts, RunsSplitWhereTheDigitCountChanges) {
  const SerialTexts plain = TextsOf("SN-{N}", 0);
  // 8 to 1002 splits at 10, 100 and 1000, giving the runs 8–9, 10–99, 100–999 and 1000–1002.
  const std::vector<TextRun> runs = plain.Runs(8, 1002);
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].first_text, "SN-8");
  EXPECT_EQ(runs[0].last_text, "SN-9");
  EXPECT_EQ(runs[1].first_text, "SN-10");
  EXPECT_EQ(runs[2].last_text, "SN-999");
  EXPECT_EQ(runs[3].first, 1000u);
  EXPECT_EQ(runs[3].last_text, "SN-1002");

  // With width 3, 998 and 999 fill the width but 1000 needs four digits, so it opens a second run.
  const std::vector<TextRun> padded = TextsOf("{N}", 3).Runs(998, 1001);
  ASSERT_EQ(padded.size(), 2u) << "a padded number wider than the width starts a new run";
  EXPECT_EQ(padded[0].first_text, "998");
  EXPECT_EQ(padded[0].last_text, "999");
  EXPECT_EQ(padded[1].first_text, "1000");
}

// The ISO week, the year that week belongs to, and the calendar day of the year, all expected for
// one date.
struct WeekCase {
  CalendarDate date;
  int week;
  int week_year;
  int day_of_year;
};

class CalendarDates : public testing::TestWithParam<WeekCase> {};

TEST_P(CalendarDates, IsoWeekAndDayOfYear) {
  EXPECT_EQ(IsoWeek(GetParam().date), GetParam().week);
  EXPECT_EQ(IsoWeekYear(GetParam().date), GetParam().week_year);
  EXPECT_EQ(DayOfYear(GetParam().date), GetParam().day_of_year);
}

// Year ends from the ISO 8601 calendar: 2021-01-03 is in 2020's week 53,
// 2024-12-30 in 2025's week 1, 2020-12-31 (a leap year) is day 366.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalendarDates,
    testing::Values(WeekCase{{2021, 1, 3}, 53, 2020, 3}, WeekCase{{2021, 1, 4}, 1, 2021, 4},
                    WeekCase{{2024, 12, 30}, 1, 2025, 365},
                    WeekCase{{2020, 12, 31}, 53, 2020, 366}, WeekCase{{2026, 3, 9}, 11, 2026, 68},
                    WeekCase{{2023, 1, 1}, 52, 2022, 1}, WeekCase{{2027, 1, 3}, 53, 2026, 3},
                    WeekCase{{2025, 12, 29}, 1, 2026, 363},
                    WeekCase{{2026, 12, 31}, 53, 2026, 365}));

// A week code is the week's year with the week: on the days where the calendar
// year and the week's year part, {YY}{WW} must not name a week a year away.
// Without {WW} the year fields stay the calendar's.
struct NewYearCase {
  const char* name;
  std::string format;
  CalendarDate date;
  std::string text;  // of plate 1
};

class NewYearTexts : public testing::TestWithParam<NewYearCase> {};

TEST_P(NewYearTexts, DateTheWeekWithItsOwnYear) {
  const SerialFormat format =
      std::get<SerialFormat>(SerialFormat::Parse(GetParam().format)).Resolved(GetParam().date);
  EXPECT_EQ(SerialTexts(format, 0).Text(1), GetParam().text);
}

// 2027-01-01 falls in 2026's week 53, so {YY}{WW} gives "2653". With {MM}{DD} instead, the
// calendar year 27 is used. {DDD} stays the calendar day 001 even beside the week's year.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewYearTexts,
    testing::Values(
        NewYearCase{"FirstOfJanuaryInLastYearsWeek53", "{YY}{WW}-{N}", {2027, 1, 1}, "2653-1"},
        NewYearCase{"ThirdOfJanuaryStillInWeek53", "{YYYY}W{WW}-{N}", {2027, 1, 3}, "2026W53-1"},
        NewYearCase{"FirstMondayStartsTheYearsWeek1", "{YY}{WW}-{N}", {2027, 1, 4}, "2701-1"},
        NewYearCase{"LateDecemberInNextYearsWeek1", "{YY}{WW}-{N}", {2025, 12, 29}, "2601-1"},
        NewYearCase{"WithoutAWeekTheCalendarYear", "{YY}{MM}{DD}-{N}", {2027, 1, 1},
                    "270101-1"},
        NewYearCase{"DayOfYearBesideAWeekYear", "{YY}{WW}{DDD}-{N}", {2027, 1, 1}, "2653001-1"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace serial_engraver

namespace serial_engraver {
namespace {

// Whatever a template may hold is cut: a literal the format takes without a glyph
// would make a program call a sub-program it does not have.
TEST(SerialFormat, TakesAsLiteralsExactlyTheCharactersWithAGlyph) {
  // Every code from 1 to 127 except the field braces is tried as a literal in front of {N}. It
  // must be taken exactly when HasGlyph is true for it.
  for (int code = 1; code < 128; ++code) {
    const char c = static_cast<char>(code);
    if (c == '{' || c == '}') {
      continue;
    }
    const bool taken = ProblemOf(SerialFormat::Parse(std::string(1, c) + "{N}")) == nullptr;
    EXPECT_EQ(taken, HasGlyph(c)) << "character code " << code;
  }
}

TEST(CheckCharacter, EveryCheckHasAGlyph) {
  // Every value of each system: one more character before moves the check on.
  for (const std::string& alphabet :
       {std::string("0123456789"), std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")}) {
    // Tries all 100 digit pairs, then all 36 × 36 = 1296 pairs of letters and digits, so every
    // check value of each system is reached.
    for (const char first : alphabet) {
      for (const char second : alphabet) {
        const char check = CheckCharacter(std::string{first, second});
        // int{check} prints the code of a check character that has no glyph, since the character
        // itself may not print.
        EXPECT_TRUE(HasGlyph(check)) << first << second << " gives code " << int{check};
      }
    }
  }
}

}  // namespace
}  // namespace serial_engraver
