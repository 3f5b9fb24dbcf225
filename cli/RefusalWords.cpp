/*
 * Turns the refusal values of the job, fixture, serial format and preview into English sentences
 * for the command line. Each function switches on the reason; a case that needs no early return
 * breaks out, and the sentence after the switch serves it and any value outside the enum. The
 * limits in the sentences mostly come from named constants and helpers such as MinimumHeightText
 * and FixedText, so a changed limit changes its message. NoDrawingWords reuses NotReadyWords,
 * JobProblemWords and FixtureProblemWords, so the preview and START give a reason in the same
 * words.
 */
#include "cli/RefusalWords.h"

#include "cli/QuotedText.h"
#include "generator/FixtureLayout.h"
#include "serial/NumberText.h"
#include "generator/TextHeight.h"

namespace serial_engraver {

// units matters only for the two text-height cases; the other sentences name counts and digits.
std::string JobProblemWords(JobProblem problem, Units units) {
  switch (problem) {
    case JobProblem::PlateCountTooLarge:
      return "The number of items to engrave is too large: one program can hold 0 to " +
             std::to_string(kMaxPlateCount) + " plates.";
    case JobProblem::PlateNumberTooLong:
      // The digit count named first is one past kMaxPlateNumberDigits, the first refused width:
      // were that constant 6, the sentence would read "7 or more digits ... (at most 6 digits)".
      return "The last plate number would have " + std::to_string(kMaxPlateNumberDigits + 1) +
             " or more digits: plate numbers must stay below " + std::to_string(kPlateNumberLimit) +
             " (at most " + std::to_string(kMaxPlateNumberDigits) + " digits).";
    case JobProblem::NumberWiderThanDigits:
      return "A plate number has more digits than the fixed number of digits: numbers are padded "
             "with zeros to a width of " +
             std::to_string(kMinFixedDigits) + " to " + std::to_string(kMaxFixedDigits) +
             " digits, never cut.";
    case JobProblem::ParkBelowSafeZ:
      return "The load position is below the safe Z: the tool would travel to it and back lower "
             "than it travels over the plate.";
    case JobProblem::SerialTooLong:
      return "A plate's text would have more than " + std::to_string(kMaxSerialLength) +
             " characters: the serial format's characters and the number's digits together "
             "must stay within " +
             std::to_string(kMaxSerialLength) + ".";
    case JobProblem::CharacterNotEngravable:
      return "A plate's text has a character without a glyph in the character table: literal "
             "characters are A-Z, 0-9, -, /, . and space.";
    case JobProblem::TextHeightTooSmall:
      // Named in the job's unit: a height typed for the other unit shows at once.
      return "The text height is below the smallest, " +
             std::string(MinimumHeightText(units)) +
             (units == Units::Millimetre ? " millimetres" : " inches") +
             ": a smaller height is refused, never raised.";
    case JobProblem::TextHeightTooLarge:
      // Breaks so that the sentence after the switch, which also covers any value outside the
      // enum, gives this case its words.
      break;
  }
  // Every length of the program is written in the job's unit, so the limit is in it too.
  return "The text height is too large: the digit height and the centring moves must stay below " +
         FixedText(kNumberTextLimit, 0) +
         (units == Units::Millimetre ? " millimetres." : " inches.");
}

// Returns "" for PlateCountTooLarge, TextHeightTooLarge and any value outside the enum.
std::string JobProblemAdvice(JobProblem problem) {
  switch (problem) {
    case JobProblem::PlateNumberTooLong:
      return "Give a smaller --start or --count.";
    case JobProblem::NumberWiderThanDigits:
      return "Give a larger --digits or a smaller --start.";
    case JobProblem::ParkBelowSafeZ:
      return "Give a --park Z of at least --zsafe, or a smaller --zsafe.";
    case JobProblem::SerialTooLong:
      return "Give a shorter --format, a smaller --digits or a smaller --start.";
    case JobProblem::CharacterNotEngravable:
      return "Give a --format of those characters and fields.";
    case JobProblem::TextHeightTooSmall:
      return "Give a larger --height, in the unit --units names.";
    case JobProblem::PlateCountTooLarge:
    case JobProblem::TextHeightTooLarge:
      break;
  }
  return "";
}

std::string FormatErrorWords(const FormatError& error) {
  // This list is text for the UnknownField message only; nothing here checks a format against it.
  const std::string fields = "{N} {YY} {YYYY} {MM} {DD} {WW} {DDD} {C}";
  switch (error.problem) {
    case FormatProblem::UnknownField:
      // error.what goes through Quoted, so a control byte in it shows escaped and a value over 100
      // bytes is shortened.
      return "has the field " + Quoted(error.what) + ", which is none of " + fields;
    case FormatProblem::UnclosedField:
      return "has a field without its closing brace: " + Quoted(error.what);
    case FormatProblem::NoNumber:
      return "has no {N}: each plate's number must be engraved once";
    case FormatProblem::SecondNumber:
      return "has {N} more than once: each plate's number must be engraved once";
    case FormatProblem::SpaceAtEdge:
      return "begins or ends with a space, which no one can see on a plate";
    case FormatProblem::SpacesInARow:
      return "has two spaces in a row, which read as one on a plate";
    case FormatProblem::CheckOverNothing:
      return "has {C} with no letter or digit before it: a check character checks the letters "
             "and digits before it";
    case FormatProblem::CharacterNotAllowed:
      break;
  }
  // Quoted: a control character or a cut-off UTF-8 sequence is shown escaped,
  // never sent to the terminal as it is.
  return "has the character " + Quoted(error.what) +
         ", which cannot be engraved: literal characters are A-Z, 0-9, -, /, . and space";
}

std::string NotReadyWords(NotReady reason) {
  switch (reason) {
    case NotReady::StartingNumberInvalid:
      return "The Starting Number takes the digits 0 to 9 only.";
    case NotReady::StartingNumberMissing:
      return "Type a Starting Number to see its plate.";
    case NotReady::CountInvalid:
      return "The Number of Items to Engrave takes the digits 0 to 9 only.";
    case NotReady::CountMissing:
      return "Type the Number of Items to Engrave.";
    case NotReady::HeightInvalid:
      return "The Text Height takes digits and one decimal point only, such as .124.";
    case NotReady::HeightMissing:
      return "Type a Text Height, such as .124.";
    case NotReady::DepthMissing:
      return "Select an Engraving Depth.";
    case NotReady::FeedRateMissing:
      return "Select a Feedrate.";
    case NotReady::SafeZMissing:
      return "Select a Safe Z Travel Distance.";
    case NotReady::FileNameMissing:
      break;
  }
  // FileNameMissing and any value outside the enum get this File > Save As sentence.
  return "Type an output file name under File > Save As.";
}

std::string FixtureProblemWords(const FixtureProblem& problem, Units units,
                                std::string_view list_name) {
  // Lengths are named by unit abbreviation. slot and other are turned to text up front, even for
  // faults that use neither.
  const std::string unit = units == Units::Millimetre ? "mm" : "in";
  const std::string slot = std::to_string(problem.slot);
  const std::string other = std::to_string(problem.other);
  switch (problem.fault) {
    case FixtureFault::SlotsOverlap:
      // with_code picks the wording for a part that also carries a Data Matrix; room_x and room_y
      // are joined as given, with no number formatting here.
      if (problem.with_code) {
        return "slots " + slot + " and " + other + " are too close: each part needs " +
               problem.room_x + " by " + problem.room_y + " " + unit +
               " along X and Y (its text and Data Matrix side by side and a margin of half the "
               "text's height), so their marks would overlap; give a larger --pitch, other "
               "--slots or --skip one of them";
      }
      return "slots " + slot + " and " + other + " are too close: each text needs " +
             problem.room_x + " by " + problem.room_y + " " + unit +
             " along X and Y (its size and a margin of half its height), so their texts would "
             "overlap; give a larger --pitch, other --slots or --skip one of them";
    case FixtureFault::SlotListEmpty:
      return "the slot list " + Quoted(list_name) + " holds no slot: give one X,Y per line";
    case FixtureFault::SlotLineMalformed:
      return "line " + std::to_string(problem.line) + " of the slot list " + Quoted(list_name) +
             ", " + Quoted(problem.what) +
             ", is not X,Y: give two plain decimal numbers in the job's unit, such as 1.5,-2";
    case FixtureFault::SlotTooFar:
      // The limit is kSlotCoordinateLimit as FixedText writes it with 0 as its second argument,
      // named in the job's unit.
      return "slot " + slot + " lies " + FixedText(kSlotCoordinateLimit, 0) + " " + unit +
             " or more from the work zero";
    case FixtureFault::TooManySlots:
      // For this fault other holds the fixture's slot count, not a second slot.
      return "the fixture has " + other + " slots; at most " + std::to_string(kMaxSlots);
    case FixtureFault::SkipOutsideLayout:
      // slot holds the --skip number and other the slot count: slot 9 with other 8 reads "--skip 9
      // names no slot: the fixture has 8 slots (1 to 8)".
      return "--skip " + slot + " names no slot: the fixture has " + other + " slots (1 to " +
             other + ")";
    case FixtureFault::EverySlotSkipped:
      return "--skip leaves no slot of the fixture to load";
    case FixtureFault::OffsetUnknown:
      // Only this offset fault quotes problem.what; the next two append it as it is.
      return Quoted(problem.what) +
             " is not a work offset: give G54 to G59 (and G59.1 to G59.3 for linuxcnc)";
    case FixtureFault::OffsetNotOnProfile:
      return problem.what + " is a work offset of linuxcnc only: the other controllers have "
             "G54 to G59";
    case FixtureFault::OffsetTwice:
      return problem.what + " is given for slots " + slot + " and " + other +
             ": both parts would be cut in one place";
    case FixtureFault::ClearanceBelowSafeZ:
      break;
  }
  // ClearanceBelowSafeZ and any value outside the enum get this sentence, with problem.what as the
  // clearance text.
  return "the clearance " + problem.what +
         " is below the safe Z: the tool would travel lower between parts than over them; give "
         "a --clearance of at least --zsafe";
}

std::string NoDrawingWords(const preview::NoDrawingReason& reason, Units units) {
  using preview::NoDrawing;
  switch (reason.kind) {
    case NoDrawing::None:
      // None yields an empty sentence: there is nothing to explain.
      return "";
    case NoDrawing::NotReady:
      // A missing detail falls back to the FileNameMissing sentence, the same one NotReadyWords
      // gives any unlisted value.
      return NotReadyWords(reason.not_ready.value_or(NotReady::FileNameMissing));
    case NoDrawing::JobRefused:
      // A missing problem falls back to the PlateCountTooLarge sentence, which follows the first
      // sentence as a second one.
      return "START would refuse this job. " +
             JobProblemWords(reason.problem.value_or(JobProblem::PlateCountTooLarge), units);
    case NoDrawing::FixtureRefused:
      // FixtureProblemWords returns a clause, so it follows a colon here and gets its closing full
      // stop from this line.
      return "START would refuse this job: " +
             (reason.fixture ? FixtureProblemWords(*reason.fixture, units, "") : std::string()) +
             ".";
    case NoDrawing::NoPlates:
      return "The Number of Items to Engrave is 0: the program engraves no plate.";
    case NoDrawing::NoPlateBlock:
      return "The program for this plate has no plate block to draw.";
    case NoDrawing::NotDrawn:
      break;
  }
  // NotDrawn and any value outside the enum end with reason.detail appended as it is, not quoted.
  return "The program for this plate could not be drawn: " + reason.detail;
}

}  // namespace serial_engraver
