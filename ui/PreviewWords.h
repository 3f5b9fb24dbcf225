// The preview's words in the window, through tr(): the line under the drawing and
// the labels of the painted picture, worded from the values the toolkit-free
// preview gives (preview/PlatePicture.h). One table; the saved SVG words the same
// values in English (preview/SvgWords.h).
#pragma once

#include <QString>

#include "generator/JobSettings.h"
#include "preview/PlatePicture.h"
#include "preview/PlatePreview.h"

namespace serial_engraver {

// "Plate 1 of 10: 1234; width 0.434 in (X), height 0.124 in (Y); digit height
// 0.124 in; for LinuxCNC", with "6 digits fixed; " before "for" when digits are
// fixed, and every length in the job's unit ("width 11.02 mm (X)"). The numbers keep
// the preview's locale-free form ("0.434"). The line under the drawing in the window,
// where MachineOptionLines follow it.
[[nodiscard]] QString PlateLineText(const preview::PlateCaption& caption);

// The caption line of a saved or painted picture: the plate line and, on the same
// line, each machine option that is not its default ("; in millimetres (G21)",
// "; spindle 12000 RPM, dwell 2 s", "; load position X-4 Y2.5 Z1 in"): word for word
// the saved SVG's caption when no translation is loaded.
[[nodiscard]] QString PlateCaptionText(const preview::PlateCaption& caption);

// The lines under the caption for each machine option that is not its default, each
// starting with a line break: "\nunits: mm", "\nspindle: 12000 RPM, dwell 2 s" (or
// "spindle: by hand" for the standard profile, which writes no spindle words) and
// "\nload position: X-4 Y2.5 Z1 in". Empty when every option is at its default.
[[nodiscard]] QString MachineOptionLines(const JobSettings& settings);

// The caption of a fixture's first load: "grid 3x2, rows, 1 skipped; load 1 of 3",
// then with a code "; Data Matrix 14x14, module .020, data SN-000123"; word for
// word the saved SVG's when no translation is loaded.
[[nodiscard]] QString LoadCaptionText(const preview::LoadCaption& caption);

// A slot's name beside its outline: "3", or "2: G55" for a work offset.
[[nodiscard]] QString SlotNameText(const preview::SlotName& name);

// What a label of the picture says: "+X", "X0 Y0", "engraved", "0.1 in", "2 mm", ...
[[nodiscard]] QString PictureLabelText(const preview::Words& words);

}  // namespace serial_engraver
