#include "preview/PlatePreview.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <locale>
#include <sstream>
#include <stdexcept>

#include "generator/JobLimits.h"
#include "generator/PlateNumberText.h"
#include "generator/PrepareJob.h"
#include "generator/ProgramWriter.h"
#include "rules/InputRules.h"
#include "toolpath/Toolpath.h"

namespace serial_engraver::preview {
namespace {

// Why there is nothing to draw yet; nothing when the entries are ready. START's
// readiness, except for the file name, which does not change the cut.
std::optional<NotReady> NotReadyFor(const JobSettings& entries) {
  return CheckReady({entries.startingnumber, entries.platecount, entries.textheight, entries.depth, entries.feedrate,
                     entries.zsafe, "preview", ValidateDigits(entries.startingnumber),
                     ValidateDigits(entries.platecount), ValidateHeight(entries.textheight)});
}

PreviewOutcome Refused(std::string reason, int plate_count = 0) {
  PreviewOutcome outcome;
  outcome.reason = std::move(reason);
  outcome.plate_count = plate_count;
  return outcome;
}

}  // namespace

std::string_view NotReadyText(NotReady reason) {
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
    case NotReady::FeedrateMissing:
      return "Select a Feedrate.";
    case NotReady::SafeZMissing:
      return "Select a Safe Z Travel Distance.";
    case NotReady::FileNameMissing:
      break;
  }
  return "Type an output file name under File > Save As.";
}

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
  if (const std::optional<NotReady> not_ready = NotReadyFor(entries)) {
    PreviewOutcome outcome = Refused(std::string(NotReadyText(*not_ready)));
    outcome.not_ready = not_ready;
    return outcome;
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
  preview.plate_number = std::string(PlateNumberText(job.firstnumber, job.digits).Text());
  preview.digits = job.digits;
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
         FixedText(box.Height(), 3) + " in (Y); digit height " + preview.digit_height + " in; " +
         (preview.digits > 0 ? std::to_string(preview.digits) + " digits fixed; " : "") + "for " +
         std::string(ProfileCaption(preview.controller));
}

std::string_view ProfileCaption(ControllerProfile profile) {
  switch (profile) {
    case ControllerProfile::Standard:
      return "M98 sub-programs";
    case ControllerProfile::LinuxCnc:
      return "LinuxCNC";
    case ControllerProfile::Grbl:
      return "GRBL";
  }
  return "M98 sub-programs";
}

}  // namespace serial_engraver::preview
