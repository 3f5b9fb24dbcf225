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

// "+X", "X0 Y0", "engraved", "0.1 in", or the caption line.
[[nodiscard]] std::string SvgLabel(const Words& words);

}  // namespace serial_engraver::preview
