// The preview of one plate of a job: the same checks START makes, the program
// text the job would get for that plate alone, read back through the toolpath
// reader and drawn. One function for the window and the command line, so both
// show the same thing. Standard library only.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "generator/FixtureLayout.h"
#include "generator/JobLimits.h"
#include "generator/JobSettings.h"
#include "preview/PlateDrawing.h"
#include "rules/InputRules.h"

namespace serial_engraver::preview {

struct PlatePreview {
  int plate = 1;             // 1-based, within the job
  int plate_count = 0;       // plates in the job
  std::string plate_number;  // as engraved, e.g. "1234" or "SN-001234"
  std::string digit_height;  // the text height actually used, as START shows it: "0.124"
  int digits = 0;            // the fixed number of digits; 0 when numbers are their value
  ControllerProfile controller = ControllerProfile::Standard;  // whose program was read back
  ZDirection zdirection = ZDirection::Plus;                    // the sign of Z into the work
  Units units = Units::Inch;  // of the drawing and every length here
  // How the tool leaves where the operator left it; classic: the first standard
  // file's one rapid in X, Y and Z, without a retract.
  Retract retract = Retract::MachineTop;
  bool classic = false;
  // As the file prints them: the spindle's speed (empty without spindle words) and
  // the dwell after it starts; the load position (all empty without one).
  std::string spindle_rpm{};
  std::string dwell_seconds{};
  std::string park_x{};
  std::string park_y{};
  std::string park_z{};
  double dot_diameter = 0.0;  // a Data Matrix's dots across at the surface; 0 without a code
  PlateDrawing drawing;
};

// Why there is no drawing. Each front end words these values in its own table.
enum class NoDrawing {
  None,          // there is a drawing
  NotReady,      // START is not ready for the entries: not_ready says why
  JobRefused,    // START would refuse the job: problem says why
  FixtureRefused,  // START would refuse the job's fixture: fixture says why
  NoPlates,      // the job engraves no plate
  NoPlateBlock,  // the program for the plate has no plate block (not expected)
  NotDrawn,      // the program could not be read back or drawn (not expected): detail says why
};

struct NoDrawingReason {
  NoDrawing kind = NoDrawing::None;
  std::optional<NotReady> not_ready;  // with NotReady
  std::optional<JobProblem> problem;  // with JobRefused
  std::string detail;                 // with NotDrawn: the failure's own message
  std::optional<FixtureProblem> fixture;  // with FixtureRefused

  [[nodiscard]] static NoDrawingReason Of(NoDrawing kind) {
    return {kind, std::nullopt, std::nullopt, {}, std::nullopt};
  }
  [[nodiscard]] static NoDrawingReason Because(NotReady why) {
    return {NoDrawing::NotReady, why, std::nullopt, {}, std::nullopt};
  }
  [[nodiscard]] static NoDrawingReason Because(JobProblem why) {
    return {NoDrawing::JobRefused, std::nullopt, why, {}, std::nullopt};
  }
  [[nodiscard]] static NoDrawingReason Because(FixtureProblem why) {
    return {NoDrawing::FixtureRefused, std::nullopt, std::nullopt, {}, std::move(why)};
  }
  [[nodiscard]] static NoDrawingReason NotDrawn(std::string detail) {
    return {NoDrawing::NotDrawn, std::nullopt, std::nullopt, std::move(detail), std::nullopt};
  }

  bool operator==(const NoDrawingReason&) const = default;
};

// The kind's name ("NoPlates") and the value with it, for test output and logs; not
// an operator's message.
std::ostream& operator<<(std::ostream& out, const NoDrawingReason& reason);

struct PreviewOutcome {
  std::optional<PlatePreview> preview;
  // Why there is no drawing; kind None with one.
  NoDrawingReason reason;
  // Plates in the job once the entries are ready and START would accept them; else 0.
  int plate_count = 0;
};

// entries holds the operator's entries as they stand (typed texts, selected list
// items; empty for none), the options, the check box and the controller profile,
// whose program is the one read back; its file location is ignored, and it is
// never changed.
// plate is 1-based and is brought into 1..count. The output file name plays no
// part: it does not change the cut.
[[nodiscard]] PreviewOutcome PreviewPlate(const JobSettings& entries, int plate);

// What the line under the drawing tells, as values: which plate of how many, its
// number, the size of its cut, the digit height and whose program was read back.
// Each front end words them in its own table (the SVG writer in English, the window
// through tr()). The numbers are locale-free texts, so every front end shows the
// same figures: "0.434", never "0,434".
struct PlateCaption {
  int plate = 1;
  int plate_count = 0;
  std::string plate_number;  // as engraved: "1234"
  std::string width;         // of the engraved cut along X, to three decimals: "0.434"
  std::string height;        // along Y: "0.124"
  std::string digit_height;  // as START shows it: "0.124"
  int digits = 0;            // the fixed number of digits; 0 when numbers are their value
  ControllerProfile controller = ControllerProfile::Standard;
  // Named only when it goes against the profile's convention (IsUnusualZDirection).
  ZDirection zdirection = ZDirection::Plus;
  // The unit of every length above ("in" or "mm"); said again when it is millimetres.
  Units units = Units::Inch;
  // Said only when set: the spindle (with its dwell, in seconds) and the load position.
  std::string spindle_rpm{};
  std::string dwell_seconds{};
  std::string park_x{};
  std::string park_y{};
  std::string park_z{};
  // Said only when it is not the rise to the top of Z travel.
  Retract retract = Retract::MachineTop;
  bool classic = false;

  bool operator==(const PlateCaption&) const = default;
};

[[nodiscard]] PlateCaption CaptionOf(const PlatePreview& preview);

}  // namespace serial_engraver::preview
