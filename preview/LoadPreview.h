// The first load of a job with a fixture, as a picture's values: every slot's
// outline (the room its text needs), its number, its text's cut at its place, and
// the slots left empty marked. Each part's cut is the plate preview's own (the
// program for that part alone, read back), moved to its slot, so the load shows
// what the machine cuts. Work offsets lie where only the machine knows: they are
// shown side by side, in their order, each named by its word.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "generator/Fixture.h"
#include "generator/JobSettings.h"
#include "generator/MachineOptions.h"
#include "preview/PlateDrawing.h"
#include "preview/PlatePreview.h"

namespace serial_engraver::preview {

struct SlotPicture {
  int number = 1;
  Point2 centre;          // in the picture, in the job's unit
  Box outline;            // the room the slot's text needs: its extent and margin
  bool skipped = false;   // left empty: no text
  std::string offset;     // the work offset's word, for a fixture of offsets
  std::string text;       // as engraved; empty when skipped or not in the first load
  PlateDrawing drawing;   // the text's cut, at the slot's centre
};

// What the caption names: the layout and its order, and how the first load fills
// it; with a Data Matrix, the first part's code: "Data Matrix 14x14, module .020,
// data SN-000123".
struct LoadCaption {
  FixtureKind kind = FixtureKind::Single;
  SlotOrder order = SlotOrder::Rows;
  int columns = 1;
  int rows = 1;
  int slot_count = 1;  // every slot of the layout, skipped ones included
  int skipped = 0;
  int parts = 0;  // in the first load
  int loads = 0;
  // Empty without a code. The size in modules ("14x14"), the module as the job's
  // unit prints it (".020"), and the data with its control characters named
  // ("[)><RS>06<GS>...").
  std::string code_size{};
  std::string code_module{};
  std::string code_data{};

  bool operator==(const LoadCaption&) const = default;
};

struct LoadPicture {
  // By slot number. (Not "slots": the window's toolkit takes that word.)
  std::vector<SlotPicture> places;
  LoadCaption caption;
  // The unit of every length, and how the job meets the machine, as prepared.
  MachineOptions machine;
  double dot_diameter = 0.0;  // a Data Matrix's dots across at the surface; 0 without a code
};

struct LoadPreviewOutcome {
  std::optional<LoadPicture> picture;
  NoDrawingReason reason;  // kind None with a picture
};

// The first load of the entries' job, with the same checks as START (and the
// plate preview's reasons when there is nothing to draw).
[[nodiscard]] LoadPreviewOutcome PreviewFirstLoad(const JobSettings& entries);

}  // namespace serial_engraver::preview
