#include "preview/PlateLayout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "serial/NumberText.h"

namespace serial_engraver::preview {
namespace {

constexpr double kMargin = 12.0;                     // around the drawing area
constexpr double kScaleBand = 30.0;                  // below it, for the scale bar
constexpr double kCaptionBand = kCaptionBandPixels;  // below that, for the caption line
constexpr double kLabelRoom = 22.0;                  // inside it, for the +X and +Y labels
constexpr double kLegendSlot = 100.0;                // one legend item
constexpr double kScaleLabelRoom = 80.0;             // after the scale bar, for its label
constexpr double kSmallestExtent = 0.05;  // inches shown at least, for an empty or tiny drawing
constexpr double kPadding = 0.08;         // of the larger extent, around the drawing

// The longest of 1, 2 or 5 times a power of ten inches that is at most `longest` pixels.
void ChooseScaleBar(PlateLayout& layout, double longest) {
  const double inches = longest / layout.scale;
  int power = static_cast<int>(std::floor(std::log10(inches)));
  double chosen = 0.0;
  int chosen_power = power;
  for (int p = power; p >= power - 1 && chosen == 0.0; --p) {
    for (const int mantissa : {5, 2, 1}) {
      const double length = mantissa * std::pow(10.0, p);
      if (length <= inches) {
        chosen = length;
        chosen_power = p;
        break;
      }
    }
  }
  if (chosen == 0.0) {  // not reached for finite inputs; keeps the bar drawable
    chosen = inches;
    chosen_power = power;
  }
  layout.scale_bar_inches = chosen;
  layout.scale_bar_length = FixedText(chosen, std::max(0, -chosen_power));
}

}  // namespace

PlateLayout LayOutPlate(const PlateDrawing& drawing, double width, double height,
                        bool with_caption) {
  PlateLayout layout;
  layout.width = width;
  layout.height = height;
  layout.has_caption = with_caption;
  layout.left = kMargin;
  layout.top = kMargin;
  layout.right = std::max(layout.left + 1.0, width - kMargin);
  layout.bottom = std::max(layout.top + 1.0,
                           height - kMargin - kScaleBand - (with_caption ? kCaptionBand : 0.0));

  Box shown;
  shown.Add(Point2{0.0, 0.0});
  shown.Add(drawing.engraved);
  shown.Add(drawing.travel);
  const double extent = std::max({shown.Width(), shown.Height(), kSmallestExtent});
  const double pad = kPadding * extent;
  const double shown_width = std::max(shown.Width(), kSmallestExtent) + 2.0 * pad;
  const double shown_height = std::max(shown.Height(), kSmallestExtent) + 2.0 * pad;
  const double centre_x = (shown.min_x + shown.max_x) / 2.0;
  const double centre_y = (shown.min_y + shown.max_y) / 2.0;

  // Room for the axis labels at the right and top ends of the axes.
  const double area_width = std::max(1.0, layout.right - layout.left - 2.0 * kLabelRoom);
  const double area_height = std::max(1.0, layout.bottom - layout.top - 2.0 * kLabelRoom);
  layout.scale = std::min(area_width / shown_width, area_height / shown_height);
  layout.origin_x = (layout.left + layout.right) / 2.0 - centre_x * layout.scale;
  layout.origin_y = (layout.top + layout.bottom) / 2.0 + centre_y * layout.scale;

  const double bar_room = std::min(200.0, 0.3 * (layout.right - layout.left));
  ChooseScaleBar(layout, bar_room);
  layout.scale_bar_x = layout.left;
  layout.scale_bar_y = layout.bottom + kScaleBand / 2.0 + 2.0;

  // Three slots at the right end of the scale bar's band, clear of the bar's label.
  const double legend_left = layout.right - 3.0 * kLegendSlot;
  layout.has_legend = legend_left >= layout.left + bar_room + kScaleLabelRoom;
  layout.legend_zero_x = legend_left;
  layout.legend_engraved_x = legend_left + kLegendSlot;
  layout.legend_rapid_x = legend_left + 2.0 * kLegendSlot;
  layout.legend_y = layout.scale_bar_y;
  layout.caption_x = layout.left;
  layout.caption_y = layout.bottom + kScaleBand + kCaptionBand - 6.0;
  return layout;
}

}  // namespace serial_engraver::preview
