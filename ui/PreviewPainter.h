// Paints a plate preview with QPainter: the primitives of its picture
// (preview/PlatePicture.h), the same list the SVG writer spells, each in its pen,
// the labels in the window's words (ui/PreviewWords.h).
#pragma once

#include <QImage>
#include <QSize>

#include "preview/LoadPreview.h"
#include "preview/PlateLayout.h"
#include "preview/PlatePicture.h"
#include "preview/PlatePreview.h"

class QPainter;

namespace serial_engraver {

// Paints every primitive of the picture onto a canvas of its layout's size.
void PaintPicture(QPainter& painter, const preview::PlatePicture& picture);

// Paints onto a canvas of layout.width x layout.height pixels, the caption line
// included when the layout has one.
void PaintPlate(QPainter& painter, const preview::PlatePreview& preview,
                const preview::PlateLayout& layout);

// The picture as an image of the given size.
[[nodiscard]] QImage RenderPlate(const preview::PlatePreview& preview, QSize size,
                                 bool with_caption);

// A fixture's first load (preview/LoadDrawing.h), painted and rendered alike.
void PaintLoad(QPainter& painter, const preview::LoadPicture& load,
               const preview::PlateLayout& layout);
[[nodiscard]] QImage RenderLoad(const preview::LoadPicture& load, QSize size, bool with_caption);

}  // namespace serial_engraver
