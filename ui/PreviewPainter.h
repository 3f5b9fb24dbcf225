// Paints a plate preview with QPainter, laid out exactly as the SVG writer lays it
// out (preview/PlateLayout.h): engraved strokes solid, rapids thin and dashed, the
// X and Y axes with their + ends, the X0 Y0 mark and a scale bar in inches.
#pragma once

#include <QImage>
#include <QSize>

#include "preview/PlateLayout.h"
#include "preview/PlatePreview.h"

class QPainter;

namespace serial_engraver {

// Paints onto a canvas of layout.width x layout.height pixels, the caption line
// included when the layout has one.
void PaintPlate(QPainter& painter, const preview::PlatePreview& preview, const preview::PlateLayout& layout);

// The picture as an image of the given size.
[[nodiscard]] QImage RenderPlate(const preview::PlatePreview& preview, QSize size, bool with_caption);

}  // namespace serial_engraver
