/*
 * Turns the operator's code settings into a millable PreparedCode, and makes each plate's data and
 * symbol. CheckCodeSettings screens the typed text. PrepareCode requires that check to pass, fills
 * job.code, sizes the dots with SizeDots, then tries plate 1's symbol and clears job.code again if
 * it fails. PlateCodeData builds a plate's bytes from the identifier or the data template, and
 * PlateSymbol encodes them. SurveyCodes runs both over every plate for the most rows and the
 * longest identifier.
 */
#include "generator/PrepareCode.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "serial/NumberText.h"
#include "serial/PlateNumberText.h"
#include "generator/PlateTexts.h"
#include "generator/TextHeight.h"

namespace serial_engraver {
namespace {

// tan(angle / 2) of a V bit: a dot `depth` deep is 2 * depth * tan(angle / 2) across.
double HalfAngleTangent(CodeTool tool) {
  // A V90 bit has tan 45° = 1; any other V bit is taken as 60°, tan 30° ≈ 0.577. Flat tools return
  // from SizeDots before this is asked.
  return tool == CodeTool::V90 ? 1.0 : std::tan(std::numbers::pi / 6.0);
}

// The smallest step the file prints a length in.
double Resolution(int decimals) { return std::pow(10.0, -decimals); }

bool WithinReach(double diameter, double module) {
  // A hair of slack for a ratio computed from printed values.
  const double ratio = diameter / module;
  // Both ends of the percent range are accepted.
  return ratio >= kLeastDotPercent / 100.0 - 1e-9 && ratio <= kMostDotPercent / 100.0 + 1e-9;
}

// A V bit's dot: milled to kDotPercent of the module, its depth as the file prints it.
double VDepth(double module, CodeTool tool, int decimals) {
  // Halving the wanted width and dividing by tan gives the depth. Rounding it to the file's
  // decimals can move the milled width away from kDotPercent, which WithinReach checks afterwards.
  return RoundHalfEven(kDotPercent / 100.0 * module / 2.0 / HalfAngleTangent(tool), decimals);
}

std::string LengthText(double value, int decimals) {
  return FixedText(value, decimals, TrailingZeros::Dropped);
}

// Sets the dots' depth and diameter, or why the tool cannot mark the module.
std::optional<CodeProblem> SizeDots(PreparedCode& code, double flat_diameter, double text_depth) {
  const double step = Resolution(code.decimals);
  // The problem is filled in advance but only returned when the dot falls out of reach.
  CodeProblem problem;
  problem.kind = CodeProblemKind::ModuleOutOfReach;
  problem.module = LengthText(code.module, code.decimals);
  // A flat bit cuts at the text's depth with its own diameter, so only the diameter-to-module
  // ratio can fail.
  if (code.tool == CodeTool::Flat) {
    code.depth = text_depth;
    code.diameter = flat_diameter;
    if (WithinReach(code.diameter, code.module)) {
      return std::nullopt;
    }
    problem.diameter = LengthText(code.diameter, code.decimals);
    // Suggests the modules the flat diameter fits: smallest is the diameter over the most percent,
    // rounded up to a printed step; largest is over the least percent, rounded down. The ±1e-6
    // keeps an exact quotient from moving a step.
    problem.smallest = LengthText(
        std::ceil(flat_diameter / (kMostDotPercent / 100.0) / step - 1e-6) * step, code.decimals);
    problem.largest = LengthText(
        std::floor(flat_diameter / (kLeastDotPercent / 100.0) / step + 1e-6) * step, code.decimals);
    return problem;
  }
  const double t = HalfAngleTangent(code.tool);
  code.depth = VDepth(code.module, code.tool, code.decimals);
  // Recomputed from the rounded depth, so this is the width the printed depth actually cuts.
  code.diameter = 2.0 * code.depth * t;
  if (WithinReach(code.diameter, code.module)) {
    return std::nullopt;
  }
  // From 5 * t steps on the rounding of the depth moves the dot by at most 20% of
  // the module, so every module works; below, the smallest from which all work.
  auto steps = static_cast<long>(std::ceil(5.0 * t)) + 1;
  while (steps > 1) {
    const double module = static_cast<double>(steps - 1) * step;
    if (!WithinReach(2.0 * VDepth(module, code.tool, code.decimals) * t, module)) {
      break;
    }
    --steps;
  }
  problem.diameter = LengthText(code.diameter, code.decimals);
  problem.smallest = LengthText(static_cast<double>(steps) * step, code.decimals);
  return problem;
}

// "flat:0.5" gives 0.5.
std::optional<double> FlatDiameter(const CodeSettings& code) {
  // A V bit needs no diameter, so it gives 0 rather than nothing and passes the ToolDiameter
  // check.
  return code.tool == CodeTool::Flat ? CodeLength(code.flat_diameter) : std::optional<double>(0.0);
}

double ModuleOf(const CodeSettings& code, Units units) {
  // An empty module takes the unit's default text; unreadable text gives 0, which
  // CheckCodeSettings reports as Module.
  const std::string_view text =
      !code.module.empty() ? std::string_view(code.module)
                           : units == Units::Millimetre ? kDefaultCodeModuleMm : kDefaultCodeModule;
  return CodeLength(text).value_or(0.0);
}

}  // namespace

std::optional<double> CodeLength(std::string_view text) {
  std::size_t digits = 0;
  std::size_t points = 0;
  // Only digits and at most one point, 1 to 9 digits, so LeadingNumber reads the whole text. For
  // example, ".020" gives 0.02 and "1e3" gives nothing; "0" or ".000" read as 0 and fail the
  // positivity test.
  for (const char c : text) {
    digits += c >= '0' && c <= '9' ? 1 : 0;
    points += c == '.' ? 1 : 0;
    if ((c < '0' || c > '9') && c != '.') {
      return std::nullopt;
    }
  }
  if (digits == 0 || points > 1 || digits > 9) {
    return std::nullopt;
  }
  const double value = LeadingNumber(text);
  return value > 0.0 ? std::optional<double>(value) : std::nullopt;
}

std::optional<CodeSettingProblem> CheckCodeSettings(const CodeSettings& code, Units units) {
  // Checks are in order and the first failing one is reported. Here the template is parsed with an
  // empty date only to see whether it parses.
  if (!code.data.empty() && ProblemOf(CodeData::Parse(code.data, {}))) {
    return CodeSettingProblem::Data;
  }
  if (code.HasIdentifier() &&
      std::holds_alternative<datamatrix::IdentifierError>(
          datamatrix::CheckCageAndPart(code.cage, code.part))) {
    return CodeSettingProblem::Identifier;
  }
  if (ModuleOf(code, units) <= 0.0) {
    return CodeSettingProblem::Module;
  }
  if (!FlatDiameter(code)) {
    return CodeSettingProblem::ToolDiameter;
  }
  // Rows 0 is let through; any other value must be a square symbol size.
  if (code.rows != 0 && !datamatrix::IsSquareSize(code.rows)) {
    return CodeSettingProblem::Rows;
  }
  return std::nullopt;
}

std::optional<CodeProblem> PrepareCode(const JobSettings& entries, PreparedJob& job) {
  // An empty or unreadable job date falls back to today's local date.
  const std::optional<CalendarDate> date =
      entries.job_date.empty() ? std::nullopt : ParseCalendarDate(entries.job_date);
  return PrepareCode(entries, job, date.value_or(TodayLocal()));
}

std::optional<CodeProblem> PrepareCode(const JobSettings& entries, PreparedJob& job,
                                       const CalendarDate& date) {
  // Cleared first, so a job prepared again with the code off, or refused below, keeps no earlier
  // code.
  job.code.reset();
  const CodeSettings& settings = entries.code;
  if (!settings.enabled) {
    return std::nullopt;
  }
  // A failed check is thrown as an exception, not returned as a CodeProblem.
  if (CheckCodeSettings(settings, entries.units)) {
    throw std::invalid_argument("the code's settings must pass the front end's checks");
  }
  PreparedCode code;
  if (!settings.data.empty()) {
    // The template passed the check above, so this parse yields CodeData, this time with the job's
    // date.
    code.data = std::get<CodeData>(CodeData::Parse(settings.data, date));
  }
  code.cage = settings.cage;
  code.part = settings.part;
  code.rows = settings.rows;
  code.tool = settings.tool;
  code.place = settings.place;
  code.decimals = ShownDecimals(entries.units);
  code.module = ModuleOf(settings, entries.units);
  // Decides whether PlateCode::AppendDots writes a drilling cycle or plain moves.
  code.cycle = job.controller != ControllerProfile::Grbl && job.zdirection == ZDirection::Minus;
  // The flat diameter is present since the check passed. The text depth is the leading number of
  // entries.depth.
  if (auto problem = SizeDots(code, *FlatDiameter(settings), LeadingNumber(entries.depth))) {
    return problem;
  }
  // job.code must be set before PlateSymbol, which reads it. Only plate 1 is tried here, and a
  // refusal takes the code back out; SurveyCodes checks every plate.
  job.code = std::move(code);
  if (job.plate_count > 0) {
    const PlateTexts first(job);
    auto symbol = PlateSymbol(job, first.Text());
    if (auto* problem = std::get_if<CodeProblem>(&symbol)) {
      CodeProblem refused = std::move(*problem);
      job.code.reset();
      return refused;
    }
  }
  return std::nullopt;
}

std::variant<std::string, CodeProblem> PlateCodeData(const PreparedJob& job,
                                                     std::string_view text) {
  const PreparedCode& code = *job.code;
  // With an identifier, the CAGE code, the part number and the text make the data, and the
  // template is not used.
  if (code.HasIdentifier()) {
    auto data = datamatrix::IdentifierData(code.cage, code.part, text);
    if (auto* error = std::get_if<datamatrix::IdentifierError>(&data)) {
      CodeProblem problem;
      problem.kind = CodeProblemKind::Identifier;
      problem.text = std::string(text);
      problem.identifier = std::move(*error);
      return problem;
    }
    return std::get<std::string>(std::move(data));
  }
  std::string number;
  if (code.data.UsesNumber() && job.IsListed()) {
    // A listed text is the serial the shop's system issued: it stands for the number.
    number = std::string(text);
  } else if (code.data.UsesNumber()) {
    // Every plate's text names its number: the format has exactly one {N}.
    const PlateNumberText digits(job.serials.Match(text).value_or(0), job.digits);
    number = digits.Text();
  }
  return code.data.Of(text, number);
}

std::variant<datamatrix::CodeMatrix, CodeProblem> PlateSymbol(const PreparedJob& job,
                                                              std::string_view text) {
  auto data = PlateCodeData(job, text);
  if (auto* problem = std::get_if<CodeProblem>(&data)) {
    return std::move(*problem);
  }
  auto symbol = datamatrix::EncodeDataMatrix(std::get<std::string>(data), job.code->rows);
  if (auto* error = datamatrix::ProblemOf(symbol)) {
    CodeProblem problem;
    problem.kind = CodeProblemKind::Encoding;
    problem.text = std::string(text);
    problem.encoding = std::move(*error);
    return problem;
  }
  return std::get<datamatrix::CodeMatrix>(std::move(symbol));
}

std::variant<CodeSurvey, CodeProblem> SurveyCodes(const PreparedJob& job) {
  CodeSurvey survey;
  PlateTexts text(job);
  // The text advances in the loop header with the plate, so Text() is read only for plates 1 to
  // plate_count.
  for (int plate = 1; plate <= job.plate_count; ++plate, text.Next()) {
    auto data = PlateCodeData(job, text.Text());
    if (auto* problem = std::get_if<CodeProblem>(&data)) {
      return std::move(*problem);
    }
    const std::string& bytes = std::get<std::string>(data);
    // With an identifier, the length compared is the concatenated identifier's rather than the
    // encoded data's.
    const std::size_t length =
        job.code->HasIdentifier()
            ? datamatrix::ConcatenatedIdentifier(job.code->cage, job.code->part, text.Text()).size()
            : bytes.size();
    // Strictly greater, so on a tie the earlier plate's text is kept.
    if (length > survey.identifier_length) {
      survey.identifier_length = length;
      survey.longest_text = std::string(text.Text());
    }
    auto symbol = datamatrix::EncodeDataMatrix(bytes, job.code->rows);
    if (auto* error = datamatrix::ProblemOf(symbol)) {
      CodeProblem problem;
      problem.kind = CodeProblemKind::Encoding;
      problem.text = std::string(text.Text());
      problem.encoding = std::move(*error);
      return problem;
    }
    // Keeps the largest row count over all plates.
    survey.rows = std::max(survey.rows, std::get<datamatrix::CodeMatrix>(symbol).rows);
  }
  return survey;
}

}  // namespace serial_engraver
