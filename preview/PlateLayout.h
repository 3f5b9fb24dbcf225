// Where a plate drawing goes on a canvas of a given size in pixels, and how it
// looks: shared by the SVG writer and the window's painter so that the saved
// picture is the picture on the screen. Y up as on the machine: a machine point
// (x, y) lies at pixel (origin_x + x * scale, origin_y - y * scale).
#pragma once

#include <string>
#include <string_view>

#include "preview/PlateDrawing.h"

namespace serial_engraver::preview {

// Colours (#rrggbb) and widths in pixels.
namespace style {
inline constexpr std::string_view kBackground = "#ffffff";
inline constexpr std::string_view kEngraved = "#000000";
inline constexpr double kEngravedWidth = 2.0;
inline constexpr std::string_view kRapid = "#d04040";
inline constexpr double kRapidWidth = 1.0;
inline constexpr double kRapidDash = 4.0;  // dash and gap length
inline constexpr std::string_view kAxis = "#8c8c8c";
inline constexpr double kAxisWidth = 1.0;
inline constexpr double kArrowLength = 8.0;
inline constexpr std::string_view kZeroMark = "#1f5fd0";
inline constexpr double kZeroMarkRadius = 6.0;
inline constexpr double kZeroMarkWidth = 1.5;
inline constexpr std::string_view kText = "#000000";
inline constexpr double kFontPixels = 12.0;
inline constexpr double kScaleBarWidth = 2.0;
inline constexpr double kScaleBarTick = 4.0;  // half height of its end ticks
inline constexpr std::string_view kSlot = "#6f8fb0";  // a fixture slot's outline
inline constexpr std::string_view kSkippedSlot = "#d04040";
inline constexpr double kSlotWidth = 1.0;
}  // namespace style

// The caption line's band at the bottom of a canvas that has one: a canvas that
// much taller than the window's drawing gives the window's drawing area exactly.
inline constexpr double kCaptionBandPixels = 20.0;

inline constexpr double kLegendSymbol = 22.0;
inline constexpr double kLegendTextOffset = 28.0;

struct PixelPoint {
  double x = 0.0;
  double y = 0.0;
};

struct PlateLayout {
  double width = 0.0;  // the whole canvas
  double height = 0.0;
  // The drawing area: the axes span it, the plate drawing fits inside it.
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;
  double scale = 1.0;     // pixels per inch
  double origin_x = 0.0;  // pixel position of X0 Y0
  double origin_y = 0.0;
  // The scale bar below the drawing area: a length of scale_bar_inches from
  // (scale_bar_x, scale_bar_y), its label after it.
  double scale_bar_inches = 0.0;
  std::string scale_bar_length;  // scale_bar_inches as its label gives it, locale-free: "0.1"
  double scale_bar_x = 0.0;
  double scale_bar_y = 0.0;
  // The legend beside the scale bar, when the canvas is wide enough: the X0 Y0
  // mark, an engraved stroke and a rapid, each a symbol kLegendSymbol pixels wide
  // from its x at legend_y, its name kLegendTextOffset pixels further on (baseline
  // legend_y + 4). Without it the X0 Y0 mark carries its name beside it.
  bool has_legend = false;
  double legend_zero_x = 0.0;
  double legend_engraved_x = 0.0;
  double legend_rapid_x = 0.0;
  double legend_y = 0.0;
  // Baseline of the caption line at the bottom, when the canvas has one.
  bool has_caption = false;
  double caption_x = 0.0;
  double caption_y = 0.0;

  [[nodiscard]] PixelPoint ToPixels(Point2 point) const {
    return {origin_x + point.x * scale, origin_y - point.y * scale};
  }
};

// Fits the drawing (its engraved strokes, its travel and X0 Y0) into a canvas of
// width x height pixels, with room below for the scale bar and, when asked, a
// caption line. The scale is the same along X and Y.
[[nodiscard]] PlateLayout LayOutPlate(const PlateDrawing& drawing, double width, double height,
                                      bool with_caption);

}  // namespace serial_engraver::preview
