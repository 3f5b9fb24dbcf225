/*
 * Turns Data Matrix problems and marking-rule breaches into complete sentences for the user,
 * picking words by the problem's enum. Lengths are followed by the unit symbol the caller passes
 * in. CodeProblemWords and RuleBreachWords are the only entry points; each private helper covers
 * one kind of problem.
 */
#include "cli/CodeWords.h"

#include "cli/QuotedText.h"
#include "serial/NumberText.h"

namespace serial_engraver {
namespace {

// A std::string copy, so the symbol can be joined with + to other strings.
std::string Unit(Units units) { return std::string(UnitSymbol(units)); }

// Only SerialTooLong gets its own words. Every other identifier problem that reaches here is
// worded as a bad character.
std::string IdentifierWords(const CodeProblem& problem) {
  const std::string plate = "The plate engraved " + Quoted(problem.text);
  if (problem.identifier.problem == datamatrix::IdentifierProblem::SerialTooLong) {
    return plate + " cannot carry the unique identifier: a serial has at most " +
           std::to_string(datamatrix::kMaxSerialLength) + " characters.";
  }
  return plate + " cannot carry the unique identifier: its serial has the character " +
         Quoted(problem.identifier.what) +
         ", and an identifier takes capital letters, digits, - and / only. Give a --format "
         "without it.";
}

// Refused breaks out to the final return, which uses the encoder's own detail text.
std::string EncodingWords(const CodeProblem& problem) {
  const datamatrix::EncodeError& error = problem.encoding;
  const std::string plate = "the plate engraved " + Quoted(problem.text);
  switch (error.problem) {
    case datamatrix::EncodeProblem::LibraryMissing:
      return "No Data Matrix can be made: " + error.detail + ".";
    case datamatrix::EncodeProblem::Empty:
      return "The Data Matrix of " + plate + " would carry nothing: give --code-data with text.";
    case datamatrix::EncodeProblem::TooLong:
      return "The data of " + plate + " does not fit the Data Matrix size asked for (or any): "
             "give a larger --code-size, or none, or shorter --code-data.";
    case datamatrix::EncodeProblem::Warning:
      return "The Data Matrix of " + plate + " was refused: libzint warned \"" + error.detail +
             "\", and a code that may not read back as given is not milled.";
    case datamatrix::EncodeProblem::Refused:
      break;
  }
  return "The Data Matrix of " + plate + " could not be made: " + error.detail + ".";
}

// TextHeight and Depth share their opening words. RuleBreachWords adds " high" or " deep" after
// the limit to tell them apart.
std::string LimitWords(RuleLimit limit) {
  switch (limit) {
    case RuleLimit::TextHeight:
      return "text at least";
    case RuleLimit::Depth:
      return "text at least";
    case RuleLimit::ModuleSmallest:
      return "Data Matrix modules of at least";
    case RuleLimit::ModuleLargest:
      return "Data Matrix modules of at most";
    case RuleLimit::SymbolSize:
      return "a Data Matrix symbol of at most";
    case RuleLimit::IdentifierLength:
      break;
  }
  return "an identifier of at most";
}

}  // namespace

// ModuleOutOfReach names both the smallest and the largest working module, and leaves out the
// largest when it is empty. Encoding breaks out to EncodingWords.
std::string CodeProblemWords(const CodeProblem& problem, Units units) {
  switch (problem.kind) {
    case CodeProblemKind::ModuleOutOfReach:
      return "The Data Matrix module " + problem.module + " " + Unit(units) +
             " cannot be milled by this tool: its dots would be " + problem.diameter + " " +
             Unit(units) + " across, and a reader grades dots of " +
             std::to_string(kLeastDotPercent) + "% to " + std::to_string(kMostDotPercent) +
             "% of the module. The smallest module that works is " + problem.smallest + " " +
             Unit(units) +
             (problem.largest.empty() ? std::string()
                                      : ", the largest " + problem.largest + " " + Unit(units)) +
             ": give another --code-module or --code-tool.";
    case CodeProblemKind::Identifier:
      return IdentifierWords(problem);
    case CodeProblemKind::Encoding:
      break;
  }
  return EncodingWords(problem);
}

// An identifier length is a count of characters with no decimals. Other limits are printed in
// inches with the millimetre value after them. The job's own value keeps its unit: up to four
// decimals in inches or three in millimetres, with trailing zeros dropped.
std::string RuleBreachWords(const RuleBreach& breach) {
  const RuleLimitRow& row = *breach.row;
  // Any rules other than Atf are named mil130.
  const std::string flag = row.rules == MarkingRules::Atf ? "atf" : "mil130";
  std::string limit;
  std::string value;
  if (row.limit == RuleLimit::IdentifierLength) {
    limit = std::string(row.inch_text) + " characters";
    value = FixedText(breach.value, 0) + " characters";
  } else {
    limit = std::string(row.inch_text) + " in (" + std::string(row.mm_text) + " mm)";
    value = FixedText(breach.value, breach.units == Units::Millimetre ? 3 : 4,
                      TrailingZeros::Dropped) +
            " " + Unit(breach.units);
  }
  const std::string what = row.limit == RuleLimit::TextHeight ? " high"
                           : row.limit == RuleLimit::Depth    ? " deep"
                                                              : "";
  return "The job breaks the " + std::string(RulesTitle(row.rules)) + " marking rules (--rules " +
         flag + "): they ask for " + LimitWords(row.limit) + " " + limit + what +
         "; this job has " + value + ".";
}

}  // namespace serial_engraver
