// The step from the operator's code settings to a code that can be milled: the
// module and the tool checked against each other, the dots' depth derived, and
// each plate's data and symbol. Jobs without a code pass through unchanged.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "datamatrix/CodeMatrix.h"
#include "serial/CalendarDate.h"
#include "generator/CodeProblem.h"
#include "generator/JobSettings.h"
#include "generator/PreparedJob.h"

namespace serial_engraver {

// Sets job.code from entries.code (prepared by PrepareJob from the same entries),
// and checks the first plate's code; nothing when the entries ask for no code.
// The data template, the identifier's CAGE code and part number, the module and
// the flat tool's diameter must pass the front end's checks (CheckCodeSettings);
// throws std::invalid_argument otherwise.
[[nodiscard]] std::optional<CodeProblem> PrepareCode(const JobSettings& entries, PreparedJob& job,
                                                     const CalendarDate& date);
[[nodiscard]] std::optional<CodeProblem> PrepareCode(const JobSettings& entries, PreparedJob& job);

// What a front end checks of the code settings as typed, in the job's unit;
// nothing when they can be prepared.
enum class CodeSettingProblem { Data, Identifier, Module, ToolDiameter, Rows };
[[nodiscard]] std::optional<CodeSettingProblem> CheckCodeSettings(const CodeSettings& code,
                                                                  Units units);

// A length as the code's settings take it: a plain positive decimal such as .020
// or 0.5; nothing for any other text.
[[nodiscard]] std::optional<double> CodeLength(std::string_view text);

// The data the code of the plate engraved with `text` carries.
[[nodiscard]] std::variant<std::string, CodeProblem> PlateCodeData(const PreparedJob& job,
                                                                   std::string_view text);

// The symbol of the plate engraved with `text`.
[[nodiscard]] std::variant<datamatrix::CodeMatrix, CodeProblem> PlateSymbol(const PreparedJob& job,
                                                                            std::string_view text);

// What every plate's code comes to: the most rows a symbol has, and the longest
// identifier (the unique identifier as run together, or else the data).
struct CodeSurvey {
  int rows = 0;
  std::size_t identifier_length = 0;
  std::string longest_text;  // the text of a plate whose identifier is the longest
};

// Every plate's code made once, the first problem refused (a few seconds for the
// largest job). Expects job.code.
[[nodiscard]] std::variant<CodeSurvey, CodeProblem> SurveyCodes(const PreparedJob& job);

}  // namespace serial_engraver
