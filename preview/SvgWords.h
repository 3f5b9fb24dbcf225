// The SVG picture's words, in English: the labels and the caption line worded from
// the values the picture gives (preview/PlatePicture.h). The window words the same
// values through tr() in ui/PreviewWords.h; with no translation loaded the two say
// the same thing.
#pragma once

#include <string>

#include "preview/PlatePicture.h"
#include "preview/PlatePreview.h"

namespace serial_engraver::preview {

// "Plate 1 of 10: 1234; width 0.434 in (X), height 0.124 in (Y); digit height
// 0.124 in; for LinuxCNC", with "6 digits fixed; " before "for" when digits are fixed.
[[nodiscard]] std::string SvgCaption(const PlateCaption& caption);

// "grid 3x2, rows, 1 skipped; load 1 of 3", then with a code "; Data Matrix
// 14x14, module .020, data SN-000123".
[[nodiscard]] std::string SvgLoadCaption(const LoadCaption& caption);

// "3", or "2: G55" for a work offset.
[[nodiscard]] std::string SvgSlotName(const SlotName& name);

// "+X", "X0 Y0", "engraved", "0.1 in", a slot's name, or a caption line.
[[nodiscard]] std::string SvgLabel(const Words& words);

}  // namespace serial_engraver::preview
