#include "preview/PlatePicture.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace serial_engraver::preview {
namespace {

// The offsets of labels and marks from what they name, in pixels.
constexpr double kXLabelInset = 2.0;  // +X ends this far left of the axis' end...
constexpr double kXLabelRise = 6.0;   // ...and sits this far above the axis
constexpr double kYLabelGap = 8.0;    // +Y starts this far right of the axis
constexpr double kZeroLabelGap = 3.0;  // X0 Y0 this far right of the mark and below what it clears
constexpr double kCrossReach = 1.6;  // the mark's cross reaches this many radii from its centre
constexpr double kLegendMarkShrink = 1.0;  // the legend's X0 Y0 mark is this much smaller in radius
constexpr double kBaselineDrop =
    4.0;  // a label beside a symbol: its baseline below the symbol's centre line
constexpr double kScaleLabelGap = 8.0;  // the scale bar's label after the bar
constexpr double kRetractReach = 60.0;   // the retract line's rise and run, at most

class Builder {
 public:
  explicit Builder(PlatePicture& picture) : picture_(picture) {}

  void Add(Part part, Ink ink, Shape shape) {
    picture_.primitives.push_back({part, ink, std::move(shape)});
  }

  void Line(Part part, Ink ink, PixelPoint from, PixelPoint to) {
    Add(part, ink, Polyline{{from, to}});
  }

// GCC 12 at -O2 says a moved caption's strings "may be used uninitialized"
// inside std::variant's move: a known false positive of that compiler.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
  void Text(Part part, Ink ink, PixelPoint at, Words words, Anchor anchor = Anchor::Start) {
    Add(part, ink, Label{at, std::move(words), anchor});
  }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

  // A circle with a cross through it, reaching past it.
  void ZeroMark(Part part, PixelPoint centre, double r) {
    const double reach = kCrossReach * r;
    Add(part, Ink::ZeroMark, Circle{centre, r});
    Line(part, Ink::ZeroMark, {centre.x - reach, centre.y}, {centre.x + reach, centre.y});
    Line(part, Ink::ZeroMark, {centre.x, centre.y - reach}, {centre.x, centre.y + reach});
  }

 private:
  PlatePicture& picture_;
};

void AddAxes(Builder& out, const PlateLayout& layout) {
  const double a = style::kArrowLength;
  const double x = layout.origin_x;
  const double y = layout.origin_y;
  out.Line(Part::Axes, Ink::Axis, {layout.left, y}, {layout.right, y});
  out.Line(Part::Axes, Ink::Axis, {x, layout.bottom}, {x, layout.top});
  out.Add(
      Part::Axes, Ink::Axis,
      Polyline{{{layout.right - a, y - a / 2}, {layout.right, y}, {layout.right - a, y + a / 2}}});
  out.Add(Part::Axes, Ink::Axis,
          Polyline{{{x - a / 2, layout.top + a}, {x, layout.top}, {x + a / 2, layout.top + a}}});
  out.Text(Part::AxisLabels, Ink::Axis, {layout.right - kXLabelInset, y - kXLabelRise},
           MarkName::PlusX, Anchor::End);
  out.Text(Part::AxisLabels, Ink::Axis, {x + kYLabelGap, layout.top + style::kFontPixels},
           MarkName::PlusY);
}

// The X0 Y0 label, when there is no legend to name the mark: right of the mark's
// upright line, below the mark and below the engraved strokes, which are centred on
// X0 Y0 and would be cut through by a label beside the mark. The layout leaves
// kLabelRoom and more below the drawing, room for one line of text.
void AddZeroMark(Builder& out, const PlateLayout& layout, const Box& engraved) {
  const double r = style::kZeroMarkRadius;
  out.ZeroMark(Part::ZeroMark, {layout.origin_x, layout.origin_y}, r);
  if (layout.has_legend) {
    return;
  }
  double top = layout.origin_y + r;  // the label's top: below the mark...
  if (!engraved.Empty()) {
    // ...and below the strokes' lowest edge, with half the pen's width.
    const double lowest = layout.ToPixels(Point2{0.0, engraved.min_y}).y;
    top = std::max(top, lowest + style::kEngravedWidth / 2.0);
  }
  // On a whole pixel: the saved picture gives two decimals, and a baseline a
  // hundredth of a pixel apart can be drawn a pixel apart.
  out.Text(Part::ZeroMark, Ink::ZeroMark,
           {layout.origin_x + r + kZeroLabelGap,
            std::ceil(top + kZeroLabelGap + style::kFontPixels)},
           MarkName::Origin);
}

void AddScaleBar(Builder& out, const PlateLayout& layout, Units units) {
  const double x0 = layout.scale_bar_x;
  const double x1 = x0 + layout.scale_bar_inches * layout.scale;
  const double y = layout.scale_bar_y;
  const double t = style::kScaleBarTick;
  out.Line(Part::ScaleBar, Ink::ScaleBar, {x0, y - t}, {x0, y + t});
  out.Line(Part::ScaleBar, Ink::ScaleBar, {x0, y}, {x1, y});
  out.Line(Part::ScaleBar, Ink::ScaleBar, {x1, y - t}, {x1, y + t});
  out.Text(Part::ScaleLabel, Ink::Text, {x1 + kScaleLabelGap, y + kBaselineDrop},
           ScaleLength{layout.scale_bar_length, units});
}

void AddLegend(Builder& out, const PlateLayout& layout) {
  if (!layout.has_legend) {
    return;
  }
  const double y = layout.legend_y;
  const double baseline = y + kBaselineDrop;
  out.ZeroMark(Part::Legend, {layout.legend_zero_x + kLegendSymbol / 2.0, y},
               style::kZeroMarkRadius - kLegendMarkShrink);
  out.Text(Part::Legend, Ink::Text, {layout.legend_zero_x + kLegendTextOffset, baseline},
           MarkName::Origin);
  out.Line(Part::Legend, Ink::EngravedSample, {layout.legend_engraved_x, y},
           {layout.legend_engraved_x + kLegendSymbol, y});
  out.Text(Part::Legend, Ink::Text, {layout.legend_engraved_x + kLegendTextOffset, baseline},
           MarkName::Engraved);
  out.Line(Part::Legend, Ink::Rapid, {layout.legend_rapid_x, y},
           {layout.legend_rapid_x + kLegendSymbol, y});
  out.Text(Part::Legend, Ink::Text, {layout.legend_rapid_x + kLegendTextOffset, baseline},
           MarkName::Rapid);
}

// The retract, as a picture seen from +Z can show a move along Z: a dashed line up
// from X0 Y0 drawn aslant, up and to the right as Z is drawn in an oblique view (an
// upright one would lie on the Y axis), named at its end.
void AddRetract(Builder& out, const PlateLayout& layout, const PlatePreview& preview) {
  const MarkName name = preview.classic ? MarkName::RetractClassic
                        : preview.retract == Retract::SafeZ ? MarkName::RetractToSafeZ
                                                            : MarkName::RetractToTop;
  // As far up as the drawing allows, below the axis' label.
  const double reach =
      std::max(0.0, std::min(kRetractReach, layout.origin_y - layout.top - 2.0 * style::kFontPixels));
  const PixelPoint end{layout.origin_x + reach, layout.origin_y - reach};
  if (!preview.classic) {
    out.Line(Part::Retract, Ink::Rapid, {layout.origin_x, layout.origin_y}, end);
  }
  out.Text(Part::Retract, Ink::Text, {end.x + kZeroLabelGap, end.y}, name);
}

}  // namespace

Pen PenOf(Ink ink) {
  switch (ink) {
    case Ink::Axis:
      return {style::kAxis, style::kAxisWidth};
    case Ink::ZeroMark:
      return {style::kZeroMark, style::kZeroMarkWidth};
    case Ink::Engraved:
      return {style::kEngraved, style::kEngravedWidth, 0.0, true};
    case Ink::EngravedSample:
      return {style::kEngraved, style::kEngravedWidth};
    case Ink::Rapid:
      return {style::kRapid, style::kRapidWidth, style::kRapidDash};
    case Ink::ScaleBar:
      return {style::kText, style::kScaleBarWidth};
    case Ink::Slot:
      return {style::kSlot, style::kSlotWidth};
    case Ink::SkippedSlot:
      return {style::kSkippedSlot, style::kSlotWidth};
    case Ink::Text:
      break;
  }
  return {style::kText, 1.0};
}

Stroke DotStroke(Point2 centre, double radius) {
  const Point2 right{centre.x + radius, centre.y};
  const Point2 left{centre.x - radius, centre.y};
  Stroke stroke;
  stroke.segments.push_back({SegmentKind::CounterClockwiseArc, right, left, centre, radius, 0});
  stroke.segments.push_back({SegmentKind::CounterClockwiseArc, left, right, centre, radius, 0});
  return stroke;
}

void AddZeroMark(PlatePicture& picture, const Box& engraved) {
  Builder out(picture);
  AddZeroMark(out, picture.layout, engraved);
}

void AddScaleBar(PlatePicture& picture, Units units) {
  Builder out(picture);
  AddScaleBar(out, picture.layout, units);
}

PlatePicture DrawPicture(const PlatePreview& preview, const PlateLayout& layout) {
  PlatePicture picture;
  picture.layout = layout;
  Builder out(picture);
  AddAxes(out, layout);
  for (const Travel& rapid : preview.drawing.rapids) {
    out.Add(Part::Rapids, Ink::Rapid, RapidLine{rapid.from, rapid.to});
  }
  for (const Stroke& stroke : preview.drawing.strokes) {
    out.Add(Part::Engraved, Ink::Engraved, Cut{stroke});
  }
  for (const Point2& dot : preview.drawing.dots) {
    out.Add(Part::Engraved, Ink::Engraved, Cut{DotStroke(dot, preview.dot_diameter / 2.0)});
  }
  AddRetract(out, layout, preview);
  AddZeroMark(out, layout, preview.drawing.engraved);
  AddScaleBar(out, layout, preview.units);
  AddLegend(out, layout);
  if (layout.has_caption) {
    out.Text(Part::Caption, Ink::Text, {layout.caption_x, layout.caption_y}, CaptionOf(preview));
  }
  return picture;
}

}  // namespace serial_engraver::preview
