#include "preview/PlatePreview.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <locale>
#include <sstream>
#include <stdexcept>

#include "generator/Dimensions.h"
#include "generator/JobLimits.h"
#include "generator/ProgramWriter.h"
#include "rules/InputRules.h"
#include "toolpath/Toolpath.h"

namespace serial_engraver::preview {
namespace {

// What the operator has to do before there is anything to draw; nothing when the
// entries are ready. The same rule as START's readiness, except for the file name.
std::optional<std::string> NotReady(const JobSettings& entries) {
  const bool startvalid = ValidateDigits(entries.startingnumber);
  const bool countvalid = ValidateDigits(entries.platecount);
  const bool heightvalid = ValidateHeight(entries.textheight);
  // The file name does not change the cut: any name stands in for it.
  const bool ready = CheckReady({entries.startingnumber, entries.platecount, entries.textheight, entries.depth,
                                 entries.feedrate, "preview", startvalid, countvalid, heightvalid});
  if (!startvalid) {
    return "The Starting Number takes the digits 0 to 9 only.";
  }
  if (entries.startingnumber.empty()) {
    return "Type a Starting Number to see its plate.";
  }
  if (!countvalid) {
    return "The Number of Items to Engrave takes the digits 0 to 9 only.";
  }
  if (entries.platecount.empty()) {
    return "Type the Number of Items to Engrave.";
  }
  if (!heightvalid) {
    return "The Text Height takes digits and one decimal point only, such as .124.";
  }
  if (entries.textheight.empty() || entries.textheight == ".") {
    return "Type a Text Height, such as .124.";
  }
  if (entries.depth.empty()) {
    return "Select an Engraving Depth.";
  }
  if (entries.feedrate.empty()) {
    return "Select a Feedrate.";
  }
  if (entries.zsafe.empty()) {
    return "Select a Safe Z Travel Distance.";
  }
  if (!ready) {
    return "START is not ready for these entries.";
  }
  return std::nullopt;
}

PreviewOutcome Refused(std::string reason, int plate_count = 0) {
  PreviewOutcome outcome;
  outcome.reason = std::move(reason);
  outcome.plate_count = plate_count;
  return outcome;
}

}  // namespace

std::string FixedText(double value, int decimals) {
  std::array<char, 64> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) {
    return "?";
  }
  std::string text(buffer.data(), result.ptr);
  if (text.starts_with("-") && text.find_first_not_of("-0.") == std::string::npos) {
    text.erase(0, 1);  // no "-0.000"
  }
  return text;
}

PreviewOutcome PreviewPlate(const JobSettings& entries, int plate) {
  if (const std::optional<std::string> reason = NotReady(entries)) {
    return Refused(*reason);
  }
  // The whole job, exactly as START checks it.
  if (const std::optional<JobProblem> problem = CheckJobLimits(entries)) {
    return Refused("START would refuse this job. " + ProblemMessage(*problem));
  }
  // Both fit: CheckJobLimits bounds the count by 32766 and the numbers below 10^15.
  const auto count = static_cast<int>(*SmallDigitValue(entries.platecount));
  if (count == 0) {
    return Refused("The Number of Items to Engrave is 0: the program engraves no plate.");
  }
  plate = std::clamp(plate, 1, count);
  const std::uint64_t number = *SmallDigitValue(entries.startingnumber) + static_cast<std::uint64_t>(plate - 1);

  // The program this job gets for that plate alone, after START's height rules.
  JobSettings job = entries;
  job.textheight = ApplyMinimumHeight(job.textheight);
  PlatePreview preview;
  preview.digit_height = DeriveDimensions(job);
  job.startingnumber = std::to_string(number);
  job.platecount = "1";
  preview.plate = plate;
  preview.plate_count = count;
  preview.plate_number = job.startingnumber;

  std::ostringstream program;
  program.imbue(std::locale::classic());
  try {
    WriteProgram(program, job);
    const toolpath::Toolpath path = toolpath::ReadToolpath(program.view());
    if (path.plates.empty()) {
      return Refused("The program for this plate has no plate block to draw.", count);
    }
    preview.drawing = DrawPlate(path.plates.front(), job.plungesign == "-" ? -1 : +1);
  } catch (const std::exception& failure) {
    // Not expected after the checks above; shown rather than hidden.
    return Refused(std::string("The program for this plate could not be drawn: ") + failure.what(), count);
  }

  PreviewOutcome outcome;
  outcome.preview = std::move(preview);
  outcome.plate_count = count;
  return outcome;
}

std::string Caption(const PlatePreview& preview) {
  const Box& box = preview.drawing.engraved;
  return "Plate " + std::to_string(preview.plate) + " of " + std::to_string(preview.plate_count) + ": " +
         preview.plate_number + "; width " + FixedText(box.Width(), 3) + " in (X), height " +
         FixedText(box.Height(), 3) + " in (Y); digit height " + preview.digit_height + " in";
}

}  // namespace serial_engraver::preview
