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

// What the caption names: the layout and its order, and how the first load fills it.
struct LoadCaption {
  FixtureKind kind = FixtureKind::Single;
  SlotOrder order = SlotOrder::Rows;
  int columns = 1;
  int rows = 1;
  int slots = 1;
  int skipped = 0;
  int parts = 0;  // in the first load
  int loads = 0;

  bool operator==(const LoadCaption&) const = default;
};

struct LoadPicture {
  std::vector<SlotPicture> slots;  // by slot number
  LoadCaption caption;
};

struct LoadPreviewOutcome {
  std::optional<LoadPicture> picture;
  NoDrawingReason reason;  // kind None with a picture
};

// The first load of the entries' job, with the same checks as START.
[[nodiscard]] LoadPreviewOutcome PreviewFirstLoad(const JobSettings& entries);

}  // namespace serial_engraver::preview
