// The preview of one plate as one list of positioned drawing primitives: the axes
// with their + ends, the rapids and engraved strokes, the X0 Y0 mark, the scale bar,
// the legend and the caption line, in the order they are drawn. The SVG writer and
// the window's painter only spell this list, so the saved picture is the picture on
// the screen by construction: every offset between a mark and its label is here.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "generator/JobDefaults.h"
#include "preview/LoadPreview.h"
#include "preview/PlateDrawing.h"
#include "preview/PlateLayout.h"
#include "preview/PlatePreview.h"

namespace serial_engraver::preview {

// How a primitive is inked; PenOf gives its colour, width and dash.
enum class Ink {
  Axis,            // the axes, their arrows and labels
  ZeroMark,        // the X0 Y0 mark and its label
  Engraved,        // a cut: round caps and joins
  EngravedSample,  // the legend's cut: square ends, so it is exactly the symbol's length
  Rapid,           // dashed
  ScaleBar,
  Text,  // legend names, the scale bar's label, the caption
  Slot,         // a fixture slot's outline
  SkippedSlot,  // a slot left empty: its outline crossed
};

struct Pen {
  std::string_view colour;  // #rrggbb
  double width = 1.0;       // pixels; text ignores it
  double dash = 0.0;        // dash and gap length in pixels; 0 for a solid line
  bool round = false;       // round caps and joins
};

[[nodiscard]] Pen PenOf(Ink ink);

// Straight pieces through the points, in canvas pixels.
struct Polyline {
  std::vector<PixelPoint> points;
};

// An unfilled circle, in canvas pixels.
struct Circle {
  PixelPoint centre;
  double radius = 0.0;
};

enum class Anchor { Start, End };

// The fixed names the picture puts beside its marks.
enum class MarkName {
  PlusX,     // the X axis' + end: "+X"
  PlusY,     // "+Y"
  Origin,    // the X0 Y0 mark, beside it or in the legend: "X0 Y0"
  Engraved,  // the legend's cut: "engraved"
  Rapid,     // the legend's rapid move: "rapid"
  // The retract line's name: where the tool rises before it comes over X0 Y0 at
  // the start and after every stop.
  RetractToTop,     // "retract: top of Z travel"
  RetractToSafeZ,   // "retract: safe Z only"
  RetractClassic,   // "no retract: X, Y and Z together (classic)"
};

// The scale bar's length in the job's unit, as a locale-free number: "0.1" for
// "0.1 in", "2" with millimetres for "2 mm". (`inches` keeps its name for the
// window's words; it holds the length in `units`.)
struct ScaleLength {
  std::string inches;
  Units units = Units::Inch;

  bool operator==(const ScaleLength&) const = default;
};

// A fixture slot's name beside its outline: its number ("3"), and for a work
// offset its word too ("2: G55").
struct SlotName {
  int number = 1;
  std::string offset{};

  bool operator==(const SlotName&) const = default;
};

// What a label says, as the values its words are made from. The picture holds no
// finished text: each emitter words these values in its own table (the SVG writer in
// English, the window through tr()).
using Words = std::variant<MarkName, ScaleLength, PlateCaption, SlotName, LoadCaption>;

// A line of text in the sans-serif font of style::kFontPixels pixels: its baseline
// starts (Anchor::Start) or ends (Anchor::End) at `at`, in canvas pixels. Only this
// point is placed here; each emitter measures its own words, so a right-aligned
// label ends at the same point whatever its wording.
struct Label {
  PixelPoint at;
  Words words;
  Anchor anchor = Anchor::Start;
};

// An engraved stroke in machine units (the job's); the layout places it (PlateLayout::ToPixels).
struct Cut {
  Stroke stroke;
};

// A rapid move in machine units (the job's); the layout places it.
struct RapidLine {
  Point2 from;
  Point2 to;
};

using Shape = std::variant<Polyline, Circle, Label, Cut, RapidLine>;

// The part of the picture a primitive belongs to: the SVG writer makes one group
// (or one named element) of each.
enum class Part {
  Axes,
  AxisLabels,
  Rapids,
  Engraved,
  Retract,  // the dashed line up from X0 Y0 and its name
  ZeroMark,
  ScaleBar,
  ScaleLabel,
  Legend,
  Caption,
  Slots,        // a fixture's slot outlines, the skipped ones crossed
  SlotNumbers,  // their names
};

struct Primitive {
  Part part = Part::Axes;
  Ink ink = Ink::Axis;
  Shape shape;
};

struct PlatePicture {
  PlateLayout layout;
  std::vector<Primitive> primitives;  // in drawing order; a part's primitives are consecutive
};

// The picture of a preview on a canvas laid out by `layout` (see LayOutPlate).
[[nodiscard]] PlatePicture DrawPicture(const PlatePreview& preview, const PlateLayout& layout);

// Pieces every picture draws alike, for the picture of a fixture's load too: the
// X0 Y0 mark at a point (named when the layout has no legend, below `engraved`),
// and the scale bar with its label.
void AddZeroMark(PlatePicture& picture, const Box& engraved);
void AddScaleBar(PlatePicture& picture, Units units);

// A dot milled at centre, drawn at its size as a cut around its edge: two half
// circles, which every emitter spells as it spells the arcs of the text.
[[nodiscard]] Stroke DotStroke(Point2 centre, double radius);

}  // namespace serial_engraver::preview
