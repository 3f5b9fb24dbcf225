// The first load of a fixture as one list of positioned drawing primitives, as a
// plate's picture is (preview/PlatePicture.h): every slot's outline, crossed when
// the slot is left empty, its name above it, each part's cut and dots at its
// place, the X0 Y0 mark (not for work offsets, each of which has its own zero),
// the scale bar and the caption naming the layout, the order and the code. The SVG
// writer and the window's painter spell it as they spell a plate.
#pragma once

#include "preview/LoadPreview.h"
#include "preview/PlateLayout.h"
#include "preview/PlatePicture.h"

namespace serial_engraver::preview {

// Fits every slot's outline, and X0 Y0, into a canvas of width x height pixels;
// no legend: the X0 Y0 mark carries its name.
[[nodiscard]] PlateLayout LayOutLoad(const LoadPicture& load, double width, double height,
                                     bool with_caption);

// The picture of the load on a canvas laid out by LayOutLoad.
[[nodiscard]] PlatePicture DrawLoad(const LoadPicture& load, const PlateLayout& layout);

}  // namespace serial_engraver::preview
