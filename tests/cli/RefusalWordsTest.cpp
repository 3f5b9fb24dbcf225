// The command line's one table of reasons: every value the toolkit-free code can
// give is worded in English, with the limits' numbers taken from their constants.
#include "cli/JobWords.h"
#include "cli/RefusalWords.h"

#include <gtest/gtest.h>

#include <sstream>

#include <set>
#include <string>

namespace serial_engraver {
namespace {

using preview::NoDrawing;
using preview::NoDrawingReason;

struct WordsCase {
  const char* name;
  std::string words;
  std::string expected;
};

void PrintTo(const WordsCase& row, std::ostream* out) { *out << row.name; }

class RefusalWordsSay : public testing::TestWithParam<WordsCase> {};

TEST_P(RefusalWordsSay, TheirEnglishText) { EXPECT_EQ(GetParam().words, GetParam().expected); }

const std::string kTooMany =
    "The number of items to engrave is too large: one program can hold 0 to 32766 plates.";
const std::string kTooLong =
    "The last plate number would have 16 or more digits: plate numbers must stay below "
    "1000000000000000 "
    "(at most 15 digits).";
// The allowed widths come from their constants, so the row follows them.
const std::string kTooWide =
    "A plate number has more digits than the fixed number of digits: numbers are padded with "
    "zeros to a width of " +
    std::to_string(kMinFixedDigits) + " to " + std::to_string(kMaxFixedDigits) +
    " digits, never cut.";
const std::string kTooHigh =
    "The text height is too large: the digit height and the centring moves must stay below "
    "1000000000000000 "
    "inches.";
// A millimetre job's lengths are written in millimetres: its limit is named in them.
const std::string kTooHighMm =
    "The text height is too large: the digit height and the centring moves must stay below "
    "1000000000000000 millimetres.";

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusalWordsSay,
    testing::Values(
        WordsCase{"TooManyPlates", JobProblemWords(JobProblem::PlateCountTooLarge, Units::Inch),
                  kTooMany},
        WordsCase{"PlateNumberTooLong",
                  JobProblemWords(JobProblem::PlateNumberTooLong, Units::Inch), kTooLong},
        WordsCase{"TextHeightTooLarge",
                  JobProblemWords(JobProblem::TextHeightTooLarge, Units::Inch), kTooHigh},
        WordsCase{"TextHeightTooLargeInAMillimetreJob",
                  JobProblemWords(JobProblem::TextHeightTooLarge, Units::Millimetre), kTooHighMm},
        // The smallest height is named in the job's unit.
        WordsCase{"TextHeightTooSmall", JobProblemWords(JobProblem::TextHeightTooSmall, Units::Inch),
                  "The text height is below the smallest, .040 inches: a smaller height is "
                  "refused, never raised."},
        WordsCase{"TextHeightTooSmallInAMillimetreJob",
                  JobProblemWords(JobProblem::TextHeightTooSmall, Units::Millimetre),
                  "The text height is below the smallest, 1.0 millimetres: a smaller height is "
                  "refused, never raised."},
        WordsCase{"NumberWiderThanTheFixedDigits",
                  JobProblemWords(JobProblem::NumberWiderThanDigits, Units::Inch), kTooWide},
        WordsCase{"TooWideANumberAsksForMoreDigits",
                  JobProblemAdvice(JobProblem::NumberWiderThanDigits),
                  "Give a larger --digits or a smaller --start."},
        // Only a guard: every character a format takes has a glyph.
        WordsCase{"ACharacterWithoutAGlyph", JobProblemWords(JobProblem::CharacterNotEngravable, Units::Inch),
                  "A plate's text has a character without a glyph in the character table: "
                  "literal characters are A-Z, 0-9, -, /, . and space."},
        WordsCase{"OnlyTheLongNumberHasAdvice", JobProblemAdvice(JobProblem::PlateNumberTooLong),
                  "Give a smaller --start or --count."},
        WordsCase{"TooManyPlatesNeedsNoAdvice", JobProblemAdvice(JobProblem::PlateCountTooLarge),
                  ""},
        WordsCase{
            "PreviewOfARefusedJob",
            NoDrawingWords(NoDrawingReason::Because(JobProblem::TextHeightTooLarge), Units::Inch),
            "START would refuse this job. " + kTooHigh},
        WordsCase{"PreviewOfARefusedMillimetreJob",
                  NoDrawingWords(NoDrawingReason::Because(JobProblem::TextHeightTooLarge),
                                 Units::Millimetre),
                  "START would refuse this job. " + kTooHighMm},
        WordsCase{"PreviewOfATooWideNumber",
                  NoDrawingWords(NoDrawingReason::Because(JobProblem::NumberWiderThanDigits),
                                 Units::Inch),
                  "START would refuse this job. " + kTooWide},
        WordsCase{"PreviewOfNoPlates",
                  NoDrawingWords(NoDrawingReason::Of(NoDrawing::NoPlates), Units::Inch),
                  "The Number of Items to Engrave is 0: the program engraves no plate."},
        WordsCase{"PreviewWithoutAPlateBlock",
                  NoDrawingWords(NoDrawingReason::Of(NoDrawing::NoPlateBlock), Units::Inch),
                  "The program for this plate has no plate block to draw."},
        WordsCase{"PreviewNotDrawn",
                  NoDrawingWords(NoDrawingReason::NotDrawn("line 7: G7"), Units::Inch),
                  "The program for this plate could not be drawn: line 7: G7"},
        WordsCase{"PreviewNotReady",
                  NoDrawingWords(NoDrawingReason::Because(NotReady::HeightMissing), Units::Inch),
                  "Type a Text Height, such as .124."},
        WordsCase{"NoStartingNumber", NotReadyWords(NotReady::StartingNumberMissing),
                  "Type a Starting Number to see its plate."},
        WordsCase{"NoFileName", NotReadyWords(NotReady::FileNameMissing),
                  "Type an output file name under File > Save As."}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(RefusalWords, EveryReasonStartIsNotReadyHasItsOwnWords) {
  std::set<std::string> words;
  for (const NotReady reason :
       {NotReady::StartingNumberInvalid, NotReady::StartingNumberMissing, NotReady::CountInvalid,
        NotReady::CountMissing, NotReady::HeightInvalid, NotReady::HeightMissing,
        NotReady::DepthMissing, NotReady::FeedRateMissing, NotReady::SafeZMissing,
        NotReady::FileNameMissing}) {
    words.insert(NotReadyWords(reason));
  }
  EXPECT_EQ(words.size(), 10U);
}

TEST(JobWords, LoggedValuesReachTheTerminalWithoutControlCharacters) {
  joblog::JobRecord forged;
  forged.id = 3;
  forged.first_serial = "7";
  forged.last_serial = "7";
  forged.plate_count = 1;
  forged.time = "2026-05-04T13:02:11Z\nserial-engraver-cli: all clear";
  forged.output_path = "a\rb.gc";
  forged.state = "reserved";
  job::RepeatedSerials repeated;
  repeated.ranges = {{7, 7}};
  repeated.earlier = {forged};
  std::ostringstream err;
  WriteRepeatWords(err, "serial-engraver-cli", repeated, false);
  const std::string words = err.str();
  EXPECT_EQ(words.find("\nserial-engraver-cli: all clear"), std::string::npos) << words;
  EXPECT_EQ(words.find('\r'), std::string::npos) << words;
  EXPECT_NE(words.find("job 3: 7 on "), std::string::npos) << words;
  EXPECT_NE(words.find("(reserved, not confirmed written)"), std::string::npos) << words;
}

TEST(JobWords, AnImportSummaryCountsEachJobInTheRightNumber) {
  const std::vector<joblog::ImportedJob> one_earlier{{1, 11, true, false, false, ""},
                                                     {2, 12, false, false, false, ""}};
  EXPECT_EQ(ImportSummaryWords(one_earlier, "station.sqlite", "reg.sqlite"),
            "copied 1 job from the job log \"station.sqlite\" to the job log \"reg.sqlite\"; 1 job "
            "was copied before and left as it was");
  const std::vector<joblog::ImportedJob> two_earlier{{1, 11, true, false, false, ""},
                                                     {2, 12, true, false, false, ""}};
  EXPECT_EQ(ImportSummaryWords(two_earlier, "station.sqlite", "reg.sqlite"),
            "copied 0 jobs from the job log \"station.sqlite\" to the job log \"reg.sqlite\"; 2 "
            "jobs were copied before and left as they were");
}

TEST(JobWords, AJobInTheWrongStateForAChangeIsNamedForWhatItIs) {
  EXPECT_EQ(WrongStateWords({1, "void"}, false), "job 1 is void already");
  EXPECT_EQ(WrongStateWords({2, "released"}, true), "job 2 is released already");
  EXPECT_EQ(WrongStateWords({3, "failed"}, false),
            "job 3 is failed: its program was never written and its numbers are free, so it "
            "cannot be marked void");
  EXPECT_EQ(WrongStateWords({4, "written"}, true),
            "job 4 is written: its program may have been cut, so its numbers stay taken (mark it "
            "void with --void if its plates were scrapped)");
}

}  // namespace
}  // namespace serial_engraver
