/*
 * Turns a LoadPicture into a PlatePicture. LayOutLoad sizes the canvas through the plate's own
 * layout, from the bounds of every outline and cut, and leaves room above the top row. DrawLoad
 * then adds primitives on that layout: outlines, slot names, cuts and dots, the X0 Y0 mark, the
 * scale bar and the caption. The layout should come from LayOutLoad for the same load.
 */
#include "preview/LoadDrawing.h"

#include <algorithm>
#include <utility>

namespace serial_engraver::preview {
namespace {

constexpr double kNameGap = 3.0;  // a slot's name this far above and right of its outline's corner

// A slot with nothing cut adds only its outline, since adding an empty box changes nothing.
Box Bounds(const LoadPicture& load) {
  Box bounds;
  for (const SlotPicture& slot : load.places) {
    bounds.Add(slot.outline);
    bounds.Add(slot.drawing.engraved);
  }
  return bounds;
}

void Add(PlatePicture& picture, Part part, Ink ink, Shape shape) {
  picture.primitives.push_back({part, ink, std::move(shape)});
}

// The outline, and for a slot left empty a cross from corner to corner.
void AddOutline(PlatePicture& picture, const SlotPicture& slot) {
  const PlateLayout& layout = picture.layout;
  const Box& box = slot.outline;
  const PixelPoint low_left = layout.ToPixels({box.min_x, box.min_y});
  const PixelPoint low_right = layout.ToPixels({box.max_x, box.min_y});
  const PixelPoint high_right = layout.ToPixels({box.max_x, box.max_y});
  const PixelPoint high_left = layout.ToPixels({box.min_x, box.max_y});
  const Ink ink = slot.skipped ? Ink::SkippedSlot : Ink::Slot;
  // The first corner is repeated to close the outline.
  Add(picture, Part::Slots, ink, Polyline{{low_left, low_right, high_right, high_left, low_left}});
  if (slot.skipped) {
    Add(picture, Part::Slots, ink, Polyline{{low_left, high_right}});
    Add(picture, Part::Slots, ink, Polyline{{high_left, low_right}});
  }
}

}  // namespace

PlateLayout LayOutLoad(const LoadPicture& load, double width, double height, bool with_caption) {
  PlateDrawing whole;
  whole.engraved = Bounds(load);
  PlateLayout layout = LayOutPlate(whole, width, height, with_caption);
  layout.has_legend = false;
  // The names stand above the outlines: the top row's inside the drawing area.
  const double top = layout.ToPixels({0.0, whole.engraved.max_y}).y;
  const double room = style::kFontPixels + 2.0 * kNameGap;
  // Pixel y grows downward, so top - layout.top is the gap above the highest outline. When it is
  // short of room, the origin moves down by the difference: a 4-pixel gap with a room of 20 moves
  // origin_y by 16.
  if (!whole.engraved.Empty() && top - layout.top < room) {
    layout.origin_y += room - (top - layout.top);
  }
  return layout;
}

PlatePicture DrawLoad(const LoadPicture& load, const PlateLayout& layout) {
  PlatePicture picture;
  picture.layout = layout;
  for (const SlotPicture& slot : load.places) {
    AddOutline(picture, slot);
  }
  for (const SlotPicture& slot : load.places) {
    const PixelPoint corner = layout.ToPixels({slot.outline.min_x, slot.outline.max_y});
    // Right by kNameGap and up by kNameGap (a smaller pixel y) puts the name's start just above
    // the outline's top-left corner.
    Add(picture, Part::SlotNumbers, Ink::Text,
        Label{{corner.x + kNameGap, corner.y - kNameGap}, SlotName{slot.number, slot.offset},
              Anchor::Start});
  }
  for (const SlotPicture& slot : load.places) {
    for (const Stroke& stroke : slot.drawing.strokes) {
      Add(picture, Part::Engraved, Ink::Engraved, Cut{stroke});
    }
    for (const Point2& dot : slot.drawing.dots) {
      Add(picture, Part::Engraved, Ink::Engraved, Cut{DotStroke(dot, load.dot_diameter / 2.0)});
    }
  }
  // Work offsets are judged from the first slot alone: a non-empty offset word means each slot has
  // its own zero, so no shared X0 Y0 mark is drawn.
  const bool offsets = !load.places.empty() && !load.places.front().offset.empty();
  if (!offsets) {
    // Named below the slots at X0 Y0, clear of their cuts.
    Box at_zero;
    for (const SlotPicture& slot : load.places) {
      const Box& box = slot.outline;
      // Only outlines that hold the origin, edges included, are gathered; when none does,
      // AddZeroMark gets an empty box.
      if (box.min_x <= 0.0 && box.max_x >= 0.0 && box.min_y <= 0.0 && box.max_y >= 0.0) {
        at_zero.Add(box);
      }
    }
    AddZeroMark(picture, at_zero);
  }
  AddScaleBar(picture, load.machine.units);
  if (layout.has_caption) {
    Add(picture, Part::Caption, Ink::Text,
        Label{{layout.caption_x, layout.caption_y}, load.caption, Anchor::Start});
  }
  return picture;
}

}  // namespace serial_engraver::preview
