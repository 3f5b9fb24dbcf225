/*
 * Turns the engine's refusal codes into translated sentences for the operator: why the entries are
 * not ready, why a job or a fixture is refused and what to change, what is wrong with a serial
 * format or a serial list, and why the preview has no drawing. Each function switches over its
 * enum, with one case breaking out to the return after the switch, so every path yields text.
 * Limits and names are filled in through QString::arg from the engine's constants and the error's
 * fields, and lengths are named in the job's unit. NoDrawingMessage builds on the others, putting
 * what START would do in front of a refusal.
 */
#include "ui/ReasonMessages.h"

#include <QCoreApplication>
#include <QStringList>

#include "serial/NumberText.h"
#include "serial/SerialFormat.h"
#include "generator/TextHeight.h"
#include "ui/QtText.h"
#include "ui/UnitsSetting.h"

namespace serial_engraver {
namespace {

// A local tr in the Reasons context, so that these free functions, which belong to no QObject,
// share one translation context.
QString tr(const char* text) { return QCoreApplication::translate("Reasons", text); }

}  // namespace

// Each code names the entry to fix; FileNameMissing is the case that reaches the final return.
QString NotReadyMessage(NotReady reason) {
  switch (reason) {
    case NotReady::StartingNumberInvalid:
      return tr("The Starting Number takes the digits 0 to 9 only.");
    case NotReady::StartingNumberMissing:
      return tr("Type a Starting Number to see its plate.");
    case NotReady::CountInvalid:
      return tr("The Number of Items to Engrave takes the digits 0 to 9 only.");
    case NotReady::CountMissing:
      return tr("Type the Number of Items to Engrave.");
    case NotReady::HeightInvalid:
      return tr("The Text Height takes digits and one decimal point only, such as .124.");
    case NotReady::HeightMissing:
      return tr("Type a Text Height, such as .124.");
    case NotReady::DepthMissing:
      return tr("Select an Engraving Depth.");
    case NotReady::FeedRateMissing:
      return tr("Select a Feedrate.");
    case NotReady::SafeZMissing:
      return tr("Select a Safe Z Travel Distance.");
    case NotReady::FileNameMissing:
      break;
  }
  return tr("Type an output file name under File > Save As.");
}

// units picks between inch and millimetre wording for the two text-height messages only; no other
// message depends on it.
QString JobProblemMessage(JobProblem problem, Units units) {
  switch (problem) {
    case JobProblem::PlateCountTooLarge:
      return tr("The number of items to engrave is too large: one program can hold 0 to %1 plates.")
          .arg(kMaxPlateCount);
    case JobProblem::PlateNumberTooLong:
      // Three chained arg calls fill %1, %2 and %3 in turn; %1 is one more than the digit limit,
      // the least number of digits that the last number would reach.
      return tr("The last plate number would have %1 or more digits: plate numbers must stay below "
                "%2 "
                "(at most %3 digits).")
          .arg(kMaxPlateNumberDigits + 1)
          .arg(kPlateNumberLimit)
          .arg(kMaxPlateNumberDigits);
    case JobProblem::NumberWiderThanDigits:
      return tr("A plate number has more digits than the fixed number of digits: numbers are "
                "padded with zeros to a width of %1 to %2 digits, never cut.")
          .arg(kMinFixedDigits)
          .arg(kMaxFixedDigits);
    case JobProblem::ParkBelowSafeZ:
      return tr(
          "The load position is below the safe Z: the tool would travel to it and back "
          "lower than it travels over the plate.");
    case JobProblem::SerialTooLong:
      // %1 appears twice and one arg call fills both, since QString::arg replaces every occurrence
      // of the lowest-numbered marker.
      return tr("A plate's text would have more than %1 characters: the serial format's "
                "characters and the number's digits together must stay within %1.")
          .arg(kMaxSerialLength);
    case JobProblem::CharacterNotEngravable:
      return tr(
          "A plate's text has a character without a glyph in the character table: literal "
          "characters are A-Z, 0-9, -, /, . and space.");
    case JobProblem::TextHeightTooSmall:
      // Named in the job's unit: a height typed for the other unit shows at once.
      return (units == Units::Millimetre
                  ? tr("The text height is below the smallest, %1 millimetres: a smaller height "
                       "is refused, never raised.")
                  : tr("The text height is below the smallest, %1 inches: a smaller height is "
                       "refused, never raised."))
          .arg(FromStd(MinimumHeightText(units)));
    case JobProblem::TextHeightTooLarge:
      break;
  }
  // Every length of the program is written in the job's unit, so the limit is in it too.
  return (units == Units::Millimetre
              ? tr("The text height is too large: the digit height and the centring moves must "
                   "stay below %1 millimetres.")
              : tr("The text height is too large: the digit height and the centring moves must "
                   "stay below %1 inches."))
      .arg(FromStd(FixedText(kNumberTextLimit, 0)));
}

// error.what carries the offending text, quoted into the unknown-field, unclosed-field and
// character messages.
QString FormatErrorMessage(const FormatError& error) {
  const QString what = FromStd(error.what);
  switch (error.problem) {
    case FormatProblem::UnknownField:
      // The list of known fields goes in as an argument outside tr, so a translation cannot change
      // the field names the format must use.
      return tr("The serial format has the field \"%1\", which is none of %2.")
          .arg(what, QStringLiteral("{N} {YY} {YYYY} {MM} {DD} {WW} {DDD} {C}"));
    case FormatProblem::UnclosedField:
      return tr("The serial format has a field without its closing brace: \"%1\".").arg(what);
    case FormatProblem::NoNumber:
      return tr("The serial format has no {N}: each plate's number must be engraved once.");
    case FormatProblem::SecondNumber:
      return tr(
          "The serial format has {N} more than once: each plate's number must be engraved once.");
    case FormatProblem::SpaceAtEdge:
      return tr("The serial format begins or ends with a space, which no one can see on a "
                "plate.");
    case FormatProblem::SpacesInARow:
      return tr("The serial format has two spaces in a row, which read as one on a plate.");
    case FormatProblem::CheckOverNothing:
      return tr("The serial format has {C} with no letter or digit before it: a check "
                "character checks the letters and digits before it.");
    case FormatProblem::CharacterNotAllowed:
      break;
  }
  return tr("The serial format has the character \"%1\", which cannot be engraved: literal "
            "characters are A-Z, 0-9, -, /, . and space.")
      .arg(what);
}

// Pairs with JobProblemMessage code for code, naming the entry or menu item to change; it takes no
// unit because it quotes no lengths.
QString JobProblemAdvice(JobProblem problem) {
  switch (problem) {
    case JobProblem::PlateCountTooLarge:
      return tr("Enter at most %1 in Number of Items to Engrave; write the rest in a second "
                "program.")
          .arg(kMaxPlateCount);
    case JobProblem::PlateNumberTooLong:
      return tr("Enter a smaller Starting Number or Number of Items to Engrave.");
    case JobProblem::NumberWiderThanDigits:
      return tr(
          "Choose more digits in File > Fixed Number of Digits..., or a smaller Starting Number.");
    case JobProblem::ParkBelowSafeZ:
      return tr(
          "Raise the load position's Z to at least the Safe Z Travel Distance, or choose a "
          "smaller Safe Z Travel Distance.");
    case JobProblem::SerialTooLong:
      return tr("Choose a shorter serial format or fewer digits, or enter a smaller Starting "
                "Number.");
    case JobProblem::CharacterNotEngravable:
      return tr("Choose a serial format of those characters and fields.");
    case JobProblem::TextHeightTooSmall:
      return tr("Enter a larger Text Height.");
    case JobProblem::TextHeightTooLarge:
      break;
  }
  return tr("Enter a smaller Text Height.");
}

// problem.slot and problem.other mean different things from case to case: two slot numbers for an
// overlap, the count found for TooManySlots, and the fixture's slot count for SkipOutsideLayout.
QString FixtureProblemMessage(const FixtureProblem& problem, Units units) {
  // The short unit word follows numbers that already arrive as text, in the overlap and distance
  // messages.
  const QString unit = units == Units::Millimetre ? tr("mm") : tr("in");
  switch (problem.fault) {
    case FixtureFault::SlotsOverlap:
      // with_code picks the wording that counts a Data Matrix beside the text in each part's room.
      if (problem.with_code) {
        return tr("Slots %1 and %2 are too close: each part needs %3 by %4 %5 along X and Y "
                  "(its text and Data Matrix side by side and a margin of half the text's "
                  "height), so their marks would overlap.")
            .arg(problem.slot)
            .arg(problem.other)
            .arg(FromStd(problem.room_x), FromStd(problem.room_y), unit);
      }
      return tr("Slots %1 and %2 are too close: each text needs %3 by %4 %5 along X and Y (its "
                "size and a margin of half its height), so their texts would overlap.")
          .arg(problem.slot)
          .arg(problem.other)
          .arg(FromStd(problem.room_x), FromStd(problem.room_y), unit);
    case FixtureFault::SlotListEmpty:
      return tr("The list of slots holds no slot: give one X,Y per line.");
    case FixtureFault::SlotLineMalformed:
      return tr("Line %1 of the list of slots, \"%2\", is not X,Y: give two plain decimal "
                "numbers, such as 1.5,-2.")
          .arg(problem.line)
          .arg(FromStd(problem.what));
    case FixtureFault::SlotTooFar:
      // The limit is written as text through FixedText with 0 as its second argument, and the unit
      // word fills %3.
      return tr("Slot %1 lies %2 %3 or more from the work zero.")
          .arg(problem.slot)
          .arg(FromStd(FixedText(kSlotCoordinateLimit, 0)), unit);
    case FixtureFault::TooManySlots:
      return tr("The fixture has %1 slots; at most %2.").arg(problem.other).arg(kMaxSlots);
    case FixtureFault::SkipOutsideLayout:
      // %2 occurs twice and takes problem.other both times: slot 9 on a fixture of 6 reads "Slot 9
      // is to be skipped, but the fixture has 6 slots (1 to 6)."
      return tr("Slot %1 is to be skipped, but the fixture has %2 slots (1 to %2).")
          .arg(problem.slot)
          .arg(problem.other);
    case FixtureFault::EverySlotSkipped:
      return tr("Every slot of the fixture is skipped: no blank can be loaded.");
    case FixtureFault::OffsetUnknown:
      return tr("\"%1\" is not a work offset: use G54 to G59 (and G59.1 to G59.3 on LinuxCNC).")
          .arg(FromStd(problem.what));
    case FixtureFault::OffsetNotOnProfile:
      return tr("%1 is a work offset of LinuxCNC only: the other controllers have G54 to G59.")
          .arg(FromStd(problem.what));
    case FixtureFault::OffsetTwice:
      return tr("%1 is given for slots %2 and %3: both parts would be cut in one place.")
          .arg(FromStd(problem.what))
          .arg(problem.slot)
          .arg(problem.other);
    case FixtureFault::ClearanceBelowSafeZ:
      break;
  }
  // ClearanceBelowSafeZ is the case that reaches here, with problem.what holding the clearance as
  // text.
  return tr("The clearance %1 is below the safe Z: the tool would travel lower between parts "
            "than over them.")
      .arg(FromStd(problem.what));
}

// Kind None gives an empty string; where a kind's detail field is absent, value_or picks a fixed
// code, so a sentence is still produced.
QString NoDrawingMessage(const preview::NoDrawingReason& reason, Units units) {
  using preview::NoDrawing;
  switch (reason.kind) {
    case NoDrawing::None:
      return {};
    case NoDrawing::NotReady:
      // Without a not_ready code, the file-name sentence is shown.
      return NotReadyMessage(reason.not_ready.value_or(NotReady::FileNameMissing));
    case NoDrawing::JobRefused:
      return tr("START would refuse this job. %1")
          .arg(JobProblemMessage(reason.problem.value_or(JobProblem::PlateCountTooLarge), units));
    case NoDrawing::FixtureRefused:
      // Without a fixture problem, the message is the leading clause alone.
      return tr("START would refuse this job. %1")
          .arg(reason.fixture ? FixtureProblemMessage(*reason.fixture, units) : QString());
    case NoDrawing::NoPlates:
      return tr("The Number of Items to Engrave is 0: the program engraves no plate.");
    case NoDrawing::NoPlateBlock:
      return tr("The program for this plate has no plate block to draw.");
    case NoDrawing::NotDrawn:
      break;
  }
  // NotDrawn ends here, with reason.detail quoted after the colon.
  return tr("The program for this plate could not be drawn: %1").arg(FromStd(reason.detail));
}

// Builds the sentence in two parts: what is wrong, chosen by the problem, and then where, with
// shown naming the list.
QString SerialListProblemMessage(const SerialListError& error, const QString& shown) {
  QString what;
  switch (error.problem) {
    case SerialListProblem::LineTooLong:
      what = tr("the line is longer than %1 bytes: this is no list of serials")
                 .arg(kMaxListLineBytes);
      break;
    case SerialListProblem::TooManyLines:
      what = tr("the list has more than %1 lines: this is no list of serials").arg(kMaxListLines);
      break;
    case SerialListProblem::TooManyTexts:
      what = tr("the list has more than %1 serials, the most one job engraves: split it into "
                "jobs")
                 .arg(kMaxPlateCount);
      break;
    case SerialListProblem::NoTexts:
      what = tr("the list holds no serial");
      break;
    case SerialListProblem::BlankLine:
      what = tr("the line is blank, and serials follow it: a serial left out is never guessed");
      break;
    case SerialListProblem::CharacterNotAllowed:
      // The reader spells a byte that is no printable UTF-8 character as \xNN.
      what = tr("the character \"%1\" cannot be engraved: use A-Z, 0-9, - / . and the space")
                 .arg(FromStd(error.what));
      break;
    case SerialListProblem::TextTooLong:
      what = tr("the serial has more than %1 characters").arg(kMaxSerialLength);
      break;
    case SerialListProblem::SpaceAtEdge:
      what = tr("the serial begins or ends with a space, which cannot be seen on a plate");
      break;
    case SerialListProblem::SpacesInARow:
      what = tr("the serial has two spaces in a row, which read as one on a plate");
      break;
    case SerialListProblem::Repeated:
      what = tr("the serial is the one on line %1 (spaces aside): the list must not repeat a "
                "serial")
                 .arg(error.other_line);
      break;
    case SerialListProblem::UnclosedQuote:
      what = tr("a quoted field is not closed on its line");
      break;
    // The braces give columns its own scope, which a variable declared inside a case needs.
    case SerialListProblem::NoSuchColumn: {
      QStringList columns;
      for (const std::string& column : error.columns) {
        // Each column name is quoted and the quoted names are joined with commas: columns serial
        // and qty give "serial", "qty".
        columns << QStringLiteral("\"%1\"").arg(FromStd(column));
      }
      what = tr("the header has no column \"%1\"; its columns are %2")
                 .arg(FromStd(error.what), columns.join(QStringLiteral(", ")));
      break;
    }
    case SerialListProblem::MissingField:
      what = tr("the row has no field in the serials' column");
      break;
  }
  // A zero line places the problem in the list as a whole, so only the list's name is given.
  if (error.line == 0) {
    return tr("%1: %2").arg(shown, what);
  }
  return tr("line %1 of %2: %3").arg(error.line).arg(shown, what);
}

}  // namespace serial_engraver
