/*
 * Builds the preview of one plate the way START would cut it, and describes why no preview could
 * be made. PreviewPlate checks the entries, prepares the whole job, narrows it to the chosen plate
 * alone without a fixture, writes that job's program into a string, reads the string back as a
 * toolpath and draws its first plate block. Each failure on the way becomes a refused outcome
 * holding a NoDrawingReason, with the plate count once it is known. CaptionOf turns a finished
 * preview into its caption values, and operator<< prints a reason for logs and tests.
 */
#include "preview/PlatePreview.h"

#include <algorithm>
#include <cstdint>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "generator/JobLimits.h"
#include "generator/PrepareCode.h"
#include "serial/NumberText.h"
#include "serial/PlateNumberText.h"
#include "generator/PrepareJob.h"
#include "generator/ProgramWriter.h"
#include "rules/InputRules.h"
#include "toolpath/Toolpath.h"

namespace serial_engraver::preview {
namespace {

// Why there is nothing to draw yet; nothing when the entries are ready. START's
// readiness, except for the file name, which does not change the cut.
std::optional<NotReady> NotReadyFor(const JobSettings& entries) {
  // A list of serials gives the texts and their count: the starting number and
  // count entries are not used.
  const bool listed = !entries.serial_list.empty();
  // With a list of three serials the check sees start "1" and count "3", so empty or stale
  // starting-number and count entries cannot block the preview.
  const std::string start = listed ? "1" : entries.starting_number;
  const std::string count = listed ? std::to_string(entries.serial_list.size()) : entries.plate_count;
  return CheckReady({start, count, entries.text_height, entries.depth, entries.feed_rate,
                     entries.safe_z, "preview", ValidateDigits(start), ValidateDigits(count),
                     ValidateHeight(entries.text_height)});
}

// The plate count defaults to 0 for refusals made before the job is prepared, when the count is
// not yet known.
PreviewOutcome Refused(NoDrawingReason reason, int plate_count = 0) {
  PreviewOutcome outcome;
  outcome.reason = std::move(reason);
  outcome.plate_count = plate_count;
  return outcome;
}

std::string_view KindName(NoDrawing kind) {
  switch (kind) {
    case NoDrawing::None:
      return "None";
    case NoDrawing::NotReady:
      return "NotReady";
    case NoDrawing::JobRefused:
      return "JobRefused";
    case NoDrawing::FixtureRefused:
      return "FixtureRefused";
    case NoDrawing::NoPlates:
      return "NoPlates";
    case NoDrawing::NoPlateBlock:
      return "NoPlateBlock";
    case NoDrawing::NotDrawn:
      break;
  }
  // Reached for NotDrawn and for any value outside the named cases.
  return "NotDrawn";
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const NoDrawingReason& reason) {
  out << KindName(reason.kind);
  if (reason.not_ready) {
    // The enum is printed as its integer value, not by name.
    out << " (reason " << static_cast<int>(*reason.not_ready) << ')';
  }
  if (reason.problem) {
    out << " (problem " << static_cast<int>(*reason.problem) << ')';
  }
  if (!reason.detail.empty()) {
    out << ": " << reason.detail;
  }
  return out;
}

PreviewOutcome PreviewPlate(const JobSettings& entries, int plate) {
  if (const std::optional<NotReady> not_ready = NotReadyFor(entries)) {
    return Refused(NoDrawingReason::Because(*not_ready));
  }
  // The whole job, exactly as START prepares it.
  PrepareResult prepared = PrepareJob(entries);
  if (const JobProblem* problem = ProblemOf(prepared)) {
    return Refused(NoDrawingReason::Because(*problem));
  }
  if (const FixtureProblem* problem = FixtureProblemOf(prepared)) {
    return Refused(NoDrawingReason::Because(*problem));
  }
  const PreparedJob& whole = std::get<PreparedJob>(prepared);
  const int count = whole.plate_count;
  if (count == 0) {
    return Refused(NoDrawingReason::Of(NoDrawing::NoPlates));
  }
  // An out-of-range plate is pulled to the nearest end: with 5 plates, 0 becomes 1 and 9 becomes
  // 5.
  plate = std::clamp(plate, 1, count);

  // The program this job gets for that plate alone.
  PreparedJob job = whole;
  // StartAt comes before the count drops to 1, so PlateText(1) below names the chosen plate, the
  // first of the narrowed job.
  job.StartAt(plate);
  job.plate_count = 1;
  job.fixture = Fixture{};  // the plate alone, centred on X0 Y0
  if (const std::optional<CodeProblem> problem = PrepareCode(entries, job)) {
    // START refuses such a job before its picture is made; the window shows why.
    return Refused(NoDrawingReason::NotDrawn("the plate's Data Matrix cannot be made"), count);
  }
  PlatePreview preview;
  preview.dot_diameter = job.code ? job.code->diameter : 0.0;
  // Read from the whole job rather than the narrowed one.
  preview.digit_height = whole.used_height;
  preview.plate = plate;
  preview.plate_count = count;
  preview.plate_number = job.PlateText(1);
  preview.digits = job.digits;
  preview.controller = job.controller;
  preview.zdirection = job.zdirection;
  preview.units = job.machine.units;
  preview.retract = job.machine.retract;
  preview.classic = job.machine.classic;
  preview.spindle_rpm = job.machine.spindle_rpm;
  // Left empty when the machine has no spindle, so the caption shows no dwell.
  preview.dwell_seconds = job.machine.HasSpindle() ? job.machine.dwell_seconds : std::string();
  // The park fields keep their defaults unless a park X is set.
  if (!job.machine.park_x.empty()) {
    preview.park_x = job.machine.park_x;
    preview.park_y = job.machine.park_y;
    preview.park_z = job.machine.clearance_z;
  }

  std::ostringstream program;
  // The classic locale keeps numbers in the program in the "1.5" form whatever the global locale,
  // so the toolpath reader can parse them.
  program.imbue(std::locale::classic());
  try {
    WriteProgram(program, job);
    const toolpath::Toolpath path = toolpath::ReadToolpath(program.view());
    if (path.plates.empty()) {
      return Refused(NoDrawingReason::Of(NoDrawing::NoPlateBlock), count);
    }
    // Only one plate block is expected because plate_count was set to 1; ZDirection::Minus maps to
    // -1 and every other direction to +1.
    preview.drawing = DrawPlate(path.plates.front(), job.zdirection == ZDirection::Minus ? -1 : +1);
  } catch (const std::exception& failure) {
    // Not expected after the checks above; shown rather than hidden.
    return Refused(NoDrawingReason::NotDrawn(failure.what()), count);
  }

  PreviewOutcome outcome;
  outcome.preview = std::move(preview);
  outcome.plate_count = count;
  return outcome;
}

PlateCaption CaptionOf(const PlatePreview& preview) {
  const Box& box = preview.drawing.engraved;
  // Width and height are taken from the engraved box to three decimals; an empty box has width and
  // height 0.
  return {preview.plate,
          preview.plate_count,
          preview.plate_number,
          FixedText(box.Width(), 3),
          FixedText(box.Height(), 3),
          preview.digit_height,
          preview.digits,
          preview.controller,
          preview.zdirection,
          preview.units,
          preview.spindle_rpm,
          preview.dwell_seconds,
          preview.park_x,
          preview.park_y,
          preview.park_z,
          preview.retract,
          preview.classic};
}

}  // namespace serial_engraver::preview
