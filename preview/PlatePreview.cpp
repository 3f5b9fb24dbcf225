#include "preview/PlatePreview.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <locale>
#include <sstream>
#include <stdexcept>

#include "generator/JobLimits.h"
#include "generator/PrepareJob.h"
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
  // The whole job, exactly as START prepares it.
  PrepareResult prepared = PrepareJob(entries);
  if (const JobProblem* problem = ProblemOf(prepared)) {
    return Refused("START would refuse this job. " + ProblemMessage(*problem));
  }
  const PreparedJob& whole = std::get<PreparedJob>(prepared);
  const int count = whole.platecount;
  if (count == 0) {
    return Refused("The Number of Items to Engrave is 0: the program engraves no plate.");
  }
  plate = std::clamp(plate, 1, count);

  // The program this job gets for that plate alone.
  PreparedJob job = whole;
  job.firstnumber = whole.PlateNumber(plate);
  job.platecount = 1;
  PlatePreview preview;
  preview.digit_height = whole.usedheight;
  preview.plate = plate;
  preview.plate_count = count;
  preview.plate_number = std::to_string(job.firstnumber);
  preview.controller = job.controller;

  std::ostringstream program;
  program.imbue(std::locale::classic());
  try {
    WriteProgram(program, job);
    const toolpath::Toolpath path = toolpath::ReadToolpath(program.view());
    if (path.plates.empty()) {
      return Refused("The program for this plate has no plate block to draw.", count);
    }
    preview.drawing = DrawPlate(path.plates.front(), job.zdirection == ZDirection::Minus ? -1 : +1);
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
