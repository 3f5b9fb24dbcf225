/*
 * Gives the words and the json names for a serial list the command line refuses. LineWords builds
 * the sentence for the problem. SerialListWords puts the list's name in front of it, with the
 * error's line number when it has one, and always ends it with "; nothing was written".
 * SerialListProblemName maps each problem to its enumerator's spelling, with "SerialList" for a
 * value outside the enum.
 */
#include "cli/SerialListWords.h"

#include "cli/QuotedText.h"
#include "generator/JobLimits.h"
#include "serial/SerialFormat.h"

namespace serial_engraver {
namespace {

// Quotes each column name and joins them with ", ", so the names id and serial become "id",
// "serial", each in its own quotes; an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    text += (text.empty() ? "" : ", ") + Quoted(name);
  }
  return text;
}

// What is wrong with the line, after "line N of LIST: ".
std::string LineWords(const SerialListError& error) {
  // The limits named come from kMaxListLineBytes, kMaxListLines, kMaxPlateCount and
  // kMaxSerialLength, so each message follows its constant.
  switch (error.problem) {
    case SerialListProblem::LineTooLong:
      return "the line is longer than " + std::to_string(kMaxListLineBytes) +
             " bytes: this is no list of serials";
    case SerialListProblem::TooManyLines:
      return "the list has more than " + std::to_string(kMaxListLines) +
             " lines: this is no list of serials";
    case SerialListProblem::TooManyTexts:
      return "the list has more than " + std::to_string(kMaxPlateCount) +
             " serials, the most one job engraves: split it into jobs";
    case SerialListProblem::NoTexts:
      return "the list holds no serial";
    case SerialListProblem::BlankLine:
      return "the line is blank, and serials follow it: a serial left out is never guessed";
    case SerialListProblem::CharacterNotAllowed:
      // The reader spells a byte that is no printable UTF-8 character as \xNN.
      return "the character \"" + error.what + "\"" +
             " cannot be engraved: use A-Z, 0-9, - / . and the space";
    case SerialListProblem::TextTooLong:
      return "the serial has more than " + std::to_string(kMaxSerialLength) + " characters";
    case SerialListProblem::SpaceAtEdge:
      return "the serial begins or ends with a space, which cannot be seen on a plate";
    case SerialListProblem::SpacesInARow:
      return "the serial has two spaces in a row, which read as one on a plate";
    case SerialListProblem::Repeated:
      return "the serial is the one on line " + std::to_string(error.other_line) +
             " (spaces aside): the list must not repeat a serial";
    case SerialListProblem::UnclosedQuote:
      return "a quoted field is not closed on its line";
    case SerialListProblem::NoSuchColumn:
      return "the header has no column " + Quoted(error.what) + "; its columns are " +
             Joined(error.columns);
    case SerialListProblem::MissingField:
      return "the row has no field in the serials' column";
  }
  // Reached only by a value outside the enum, since every enumerator returns above.
  return "the list cannot be read";
}

}  // namespace

std::string SerialListWords(const SerialListError& error, std::string_view list_name) {
  if (error.line == 0) {
    return std::string(list_name) + ": " + LineWords(error) + "; nothing was written";
  }
  return "line " + std::to_string(error.line) + " of " + std::string(list_name) + ": " +
         LineWords(error) + "; nothing was written";
}

std::string_view SerialListProblemName(SerialListProblem problem) {
  switch (problem) {
    case SerialListProblem::LineTooLong:
      return "LineTooLong";
    case SerialListProblem::TooManyLines:
      return "TooManyLines";
    case SerialListProblem::TooManyTexts:
      return "TooManyTexts";
    case SerialListProblem::NoTexts:
      return "NoTexts";
    case SerialListProblem::BlankLine:
      return "BlankLine";
    case SerialListProblem::CharacterNotAllowed:
      return "CharacterNotAllowed";
    case SerialListProblem::TextTooLong:
      return "TextTooLong";
    case SerialListProblem::SpaceAtEdge:
      return "SpaceAtEdge";
    case SerialListProblem::SpacesInARow:
      return "SpacesInARow";
    case SerialListProblem::Repeated:
      return "Repeated";
    case SerialListProblem::UnclosedQuote:
      return "UnclosedQuote";
    case SerialListProblem::NoSuchColumn:
      return "NoSuchColumn";
    case SerialListProblem::MissingField:
      return "MissingField";
  }
  return "SerialList";
}

}  // namespace serial_engraver
