#include "preview/SvgDrawing.h"

#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string_view>

#include "preview/PlateLayout.h"

namespace serial_engraver::preview {
namespace {

// Locale-free, at most `decimals` decimals, no trailing zeros, no "-0".
std::string Number(double value, int decimals) {
  std::array<char, 64> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
  std::string text(buffer.data(), result.ptr);
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
      text.pop_back();
    }
  }
  if (text == "-0") {
    text = "0";
  }
  return text;
}

// Machine inches: a hundred-thousandth of an inch is far below anything engraved.
std::string Inches(double value) { return Number(value, 6); }
std::string Pixels(double value) { return Number(value, 2); }

std::string Escaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

void AppendPoint(std::string& data, Point2 point) {
  data += Inches(point.x);
  data += ' ';
  data += Inches(point.y);
}

void AppendArc(std::string& data, const Segment& arc, double sweep, Point2 to) {
  // In the transformed user space Y is up, so SVG's positive-angle direction
  // (sweep flag 1) is counter-clockwise seen from +Z.
  data += " A ";
  data += Inches(arc.radius);
  data += ' ';
  data += Inches(arc.radius);
  data += " 0 ";
  data += std::abs(sweep) > std::numbers::pi ? '1' : '0';
  data += ' ';
  data += sweep > 0.0 ? '1' : '0';
  data += ' ';
  AppendPoint(data, to);
}

void Line(std::ostream& out, PixelPoint from, PixelPoint to, std::string_view attributes = {}) {
  out << "<path d=\"M " << Pixels(from.x) << ' ' << Pixels(from.y) << " L " << Pixels(to.x) << ' '
      << Pixels(to.y) << '"' << attributes << "/>\n";
}

void Text(std::ostream& out, double x, double y, std::string_view text, std::string_view attributes = {}) {
  out << "<text x=\"" << Pixels(x) << "\" y=\"" << Pixels(y) << '"' << attributes << '>' << Escaped(text)
      << "</text>\n";
}

std::string TextStyle(std::string_view colour) {
  return " fill=\"" + std::string(colour) + "\" font-family=\"sans-serif\" font-size=\"" +
         Pixels(style::kFontPixels) + "\"";
}

void WriteAxes(std::ostream& out, const PlateLayout& layout) {
  const double a = style::kArrowLength;
  const double x = layout.origin_x;
  const double y = layout.origin_y;
  out << "<g id=\"axes\" fill=\"none\" stroke=\"" << style::kAxis << "\" stroke-width=\""
      << Pixels(style::kAxisWidth) << "\">\n";
  Line(out, {layout.left, y}, {layout.right, y});
  Line(out, {x, layout.bottom}, {x, layout.top});
  out << "<path d=\"M " << Pixels(layout.right - a) << ' ' << Pixels(y - a / 2) << " L " << Pixels(layout.right)
      << ' ' << Pixels(y) << " L " << Pixels(layout.right - a) << ' ' << Pixels(y + a / 2) << "\"/>\n";
  out << "<path d=\"M " << Pixels(x - a / 2) << ' ' << Pixels(layout.top + a) << " L " << Pixels(x) << ' '
      << Pixels(layout.top) << " L " << Pixels(x + a / 2) << ' ' << Pixels(layout.top + a) << "\"/>\n";
  out << "</g>\n";
  out << "<g id=\"axis-labels\"" << TextStyle(style::kAxis) << ">\n";
  Text(out, layout.right - 2.0, y - 6.0, "+X", " text-anchor=\"end\"");
  Text(out, x + 8.0, layout.top + style::kFontPixels, "+Y");
  out << "</g>\n";
}

void ZeroMark(std::ostream& out, std::string_view id, double x, double y, double r) {
  out << "<g id=\"" << id << "\" fill=\"none\" stroke=\"" << style::kZeroMark << "\" stroke-width=\""
      << Pixels(style::kZeroMarkWidth) << "\">\n";
  out << "<circle cx=\"" << Pixels(x) << "\" cy=\"" << Pixels(y) << "\" r=\"" << Pixels(r) << "\"/>\n";
  Line(out, {x - 1.6 * r, y}, {x + 1.6 * r, y});
  Line(out, {x, y - 1.6 * r}, {x, y + 1.6 * r});
  out << "</g>\n";
}

void WriteZeroMark(std::ostream& out, const PlateLayout& layout) {
  const double r = style::kZeroMarkRadius;
  ZeroMark(out, "zero", layout.origin_x, layout.origin_y, r);
  if (!layout.has_legend) {
    Text(out, layout.origin_x + r + 3.0, layout.origin_y + r + style::kFontPixels, "X0 Y0",
         TextStyle(style::kZeroMark));
  }
}

void WriteLegend(std::ostream& out, const PlateLayout& layout) {
  if (!layout.has_legend) {
    return;
  }
  const double y = layout.legend_y;
  const double baseline = y + 4.0;
  out << "<g id=\"legend\">\n";
  ZeroMark(out, "legend-zero", layout.legend_zero_x + kLegendSymbol / 2.0, y, style::kZeroMarkRadius - 1.0);
  Text(out, layout.legend_zero_x + kLegendTextOffset, baseline, "X0 Y0", TextStyle(style::kText));
  Line(out, {layout.legend_engraved_x, y}, {layout.legend_engraved_x + kLegendSymbol, y},
       " fill=\"none\" stroke=\"" + std::string(style::kEngraved) + "\" stroke-width=\"" +
           Pixels(style::kEngravedWidth) + "\"");
  Text(out, layout.legend_engraved_x + kLegendTextOffset, baseline, "engraved", TextStyle(style::kText));
  Line(out, {layout.legend_rapid_x, y}, {layout.legend_rapid_x + kLegendSymbol, y},
       " fill=\"none\" stroke=\"" + std::string(style::kRapid) + "\" stroke-width=\"" +
           Pixels(style::kRapidWidth) + "\" stroke-dasharray=\"" + Pixels(style::kRapidDash) + ' ' +
           Pixels(style::kRapidDash) + "\"");
  Text(out, layout.legend_rapid_x + kLegendTextOffset, baseline, "rapid", TextStyle(style::kText));
  out << "</g>\n";
}

void WriteScaleBar(std::ostream& out, const PlateLayout& layout) {
  const double x0 = layout.scale_bar_x;
  const double x1 = x0 + layout.scale_bar_inches * layout.scale;
  const double y = layout.scale_bar_y;
  const double t = style::kScaleBarTick;
  out << "<g id=\"scale\" fill=\"none\" stroke=\"" << style::kText << "\" stroke-width=\""
      << Pixels(style::kScaleBarWidth) << "\">\n";
  out << "<path d=\"M " << Pixels(x0) << ' ' << Pixels(y - t) << " V " << Pixels(y + t) << " M " << Pixels(x0)
      << ' ' << Pixels(y) << " H " << Pixels(x1) << " M " << Pixels(x1) << ' ' << Pixels(y - t) << " V "
      << Pixels(y + t) << "\"/>\n";
  out << "</g>\n";
  Text(out, x1 + 8.0, y + 4.0, layout.scale_bar_label, " id=\"scale-label\"" + TextStyle(style::kText));
}

}  // namespace

std::string PathData(const Stroke& stroke) {
  std::string data;
  if (stroke.segments.empty()) {
    return data;
  }
  data += "M ";
  AppendPoint(data, stroke.segments.front().from);
  for (const Segment& segment : stroke.segments) {
    if (!IsArc(segment)) {
      data += " L ";
      AppendPoint(data, segment.to);
      continue;
    }
    const double sweep = SweepAngle(segment);
    if (std::abs(sweep) >= 2.0 * std::numbers::pi - 1e-9) {
      // One SVG arc cannot close a circle: go through the opposite point first.
      const Point2 opposite{2.0 * segment.centre.x - segment.from.x, 2.0 * segment.centre.y - segment.from.y};
      AppendArc(data, segment, sweep / 2.0, opposite);
      AppendArc(data, segment, sweep / 2.0, segment.to);
    } else {
      AppendArc(data, segment, sweep, segment.to);
    }
  }
  return data;
}

void WriteSvg(std::ostream& out, const PlatePreview& preview, double width, double height) {
  const PlateLayout layout = LayOutPlate(preview.drawing, width, height, true);
  const std::string caption = Caption(preview);
  const double unit = 1.0 / layout.scale;  // one pixel in inches

  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << Pixels(width) << "\" height=\""
      << Pixels(height) << "\" viewBox=\"0 0 " << Pixels(width) << ' ' << Pixels(height) << "\">\n";
  out << "<title>" << Escaped(caption) << "</title>\n";
  out << "<desc>Toolpath of one plate seen from +Z, X to the right and Y up; lengths in inches. "
         "Solid: engraved; dashed: rapid moves.</desc>\n";
  out << "<rect id=\"background\" x=\"0\" y=\"0\" width=\"" << Pixels(width) << "\" height=\"" << Pixels(height)
      << "\" fill=\"" << style::kBackground << "\"/>\n";
  WriteAxes(out, layout);

  // The plate in machine inches, Y up.
  out << "<g id=\"plate\" transform=\"matrix(" << Number(layout.scale, 6) << " 0 0 " << Number(-layout.scale, 6)
      << ' ' << Pixels(layout.origin_x) << ' ' << Pixels(layout.origin_y) << ")\" fill=\"none\">\n";
  out << "<g id=\"rapids\" stroke=\"" << style::kRapid << "\" stroke-width=\""
      << Inches(style::kRapidWidth * unit) << "\" stroke-dasharray=\"" << Inches(style::kRapidDash * unit) << ' '
      << Inches(style::kRapidDash * unit) << "\">\n";
  for (const Travel& rapid : preview.drawing.rapids) {
    out << "<path class=\"rapid\" d=\"M ";
    out << Inches(rapid.from.x) << ' ' << Inches(rapid.from.y) << " L " << Inches(rapid.to.x) << ' '
        << Inches(rapid.to.y) << "\"/>\n";
  }
  out << "</g>\n";
  out << "<g id=\"engraved\" stroke=\"" << style::kEngraved << "\" stroke-width=\""
      << Inches(style::kEngravedWidth * unit) << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
  for (const Stroke& stroke : preview.drawing.strokes) {
    out << "<path class=\"cut\" d=\"" << PathData(stroke) << "\"/>\n";
  }
  out << "</g>\n";
  out << "</g>\n";

  WriteZeroMark(out, layout);
  WriteScaleBar(out, layout);
  WriteLegend(out, layout);
  Text(out, layout.caption_x, layout.caption_y, caption, " id=\"caption\"" + TextStyle(style::kText));
  out << "</svg>\n";
}

std::string SvgText(const PlatePreview& preview, double width, double height) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  WriteSvg(out, preview, width, height);
  return out.str();
}

}  // namespace serial_engraver::preview
