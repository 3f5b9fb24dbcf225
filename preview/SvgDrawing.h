// Writes a plate preview as an SVG picture: the plate drawing in machine inches
// under a transform that puts Y up, one <path class="cut"> per engraved stroke
// (arcs as SVG arc commands in the direction the machine turns), the rapids
// dashed, the X and Y axes with their + ends labelled, the X0 Y0 mark, a scale bar
// in inches and the caption line, worded in English (preview/SvgWords.h). Numbers
// are written locale-free.
#pragma once

#include <ostream>
#include <string>

#include "preview/LoadPreview.h"
#include "preview/PlatePreview.h"

namespace serial_engraver::preview {

// The default picture size of the command line, in pixels.
inline constexpr double kSvgWidth = 800.0;
inline constexpr double kSvgHeight = 600.0;

// Writes the whole SVG document. Throws std::ios_base::failure when the stream
// is set to throw and fails.
void WriteSvg(std::ostream& out, const PlatePreview& preview, double width = kSvgWidth,
              double height = kSvgHeight);

[[nodiscard]] std::string SvgText(const PlatePreview& preview, double width = kSvgWidth,
                                  double height = kSvgHeight);

// The first load of a fixture (preview/LoadDrawing.h), written the same way: the
// slots' outlines and names in pixels, the cuts in the plate's transform.
void WriteLoadSvg(std::ostream& out, const LoadPicture& load, double width = kSvgWidth,
                  double height = kSvgHeight);

[[nodiscard]] std::string LoadSvgText(const LoadPicture& load, double width = kSvgWidth,
                                      double height = kSvgHeight);

// The SVG path data of one stroke in machine inches: "M x y L x y A r r 0 0 1 x y ...".
[[nodiscard]] std::string PathData(const Stroke& stroke);

}  // namespace serial_engraver::preview
