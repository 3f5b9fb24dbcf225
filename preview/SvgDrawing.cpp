/*
 * Writes one plate's toolpath, or a fixture's first load, as a complete SVG document. WriteSvg and
 * WriteLoadSvg lay out and draw a PlatePicture, then WriteDocument adds the size, title,
 * description and background. WritePicture walks the primitives in order. It turns each run of one
 * part into a group or a single element, and nests the machine parts inside a plate group whose
 * transform maps inches to pixels with Y flipped. Emitter writes each primitive: overlay shapes in
 * pixels with their own pen, and cuts and rapids as inch paths that take their pen from the
 * enclosing group.
 */
#include "preview/SvgDrawing.h"

#include <cmath>
#include <numbers>
#include <sstream>
#include <string_view>
#include <variant>

#include "serial/NumberText.h"
#include "preview/LoadDrawing.h"
#include "preview/PlateLayout.h"
#include "preview/PlatePicture.h"
#include "preview/SvgWords.h"

namespace serial_engraver::preview {
namespace {

// Machine inches: a hundred-thousandth of an inch is far below anything engraved.
std::string Inches(double value) { return FixedText(value, 6, TrailingZeros::Dropped); }
std::string Pixels(double value) { return FixedText(value, 2, TrailingZeros::Dropped); }

// Replaces the four characters that would end element text or a double-quoted attribute early; the
// apostrophe is kept, since every attribute written here uses double quotes.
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

// Writes one SVG elliptical arc with equal radii and no rotation, ending at `to`; the start is
// wherever the path data already stands.
void AppendArc(std::string& data, const Segment& arc, double sweep, Point2 to) {
  // In the transformed user space Y is up, so SVG's positive-angle direction
  // (sweep flag 1) is counter-clockwise seen from +Z.
  data += " A ";
  data += Inches(arc.radius);
  data += ' ';
  data += Inches(arc.radius);
  data += " 0 ";
  // Large-arc flag: set only when the turn exceeds half a circle, so the longer of the two arcs
  // joining the ends is chosen; a sweep of -1.5π gives large 1 and sweep flag 0.
  data += std::abs(sweep) > std::numbers::pi ? '1' : '0';
  data += ' ';
  data += sweep > 0.0 ? '1' : '0';
  data += ' ';
  AppendPoint(data, to);
}

std::string Attribute(std::string_view name, std::string_view value) {
  return " " + std::string(name) + "=\"" + std::string(value) + "\"";
}

// Stroke attributes of a pen whose widths are pixels; `unit` is one pixel in the
// user space they are written in.
std::string StrokeAttributes(Ink ink, double unit, std::string (*number)(double)) {
  // Each pen length is multiplied by `unit`, so a width meant in pixels stays that wide after the
  // plate transform: at 400 pixels per inch, unit 0.0025 makes a 2-pixel pen 0.005.
  const Pen pen = PenOf(ink);
  std::string attributes = Attribute("fill", "none") + Attribute("stroke", pen.colour) +
                           Attribute("stroke-width", number(pen.width * unit));
  // Dash and gap are equal, both scaled like the width.
  if (pen.dash > 0.0) {
    attributes +=
        Attribute("stroke-dasharray", number(pen.dash * unit) + ' ' + number(pen.dash * unit));
  }
  if (pen.round) {
    attributes += Attribute("stroke-linecap", "round") + Attribute("stroke-linejoin", "round");
  }
  return attributes;
}

std::string PixelStroke(Ink ink) { return StrokeAttributes(ink, 1.0, Pixels); }

// How a part of the picture is written: a group of that id, or (a part of one
// element) that element with the id; machine parts go inside the plate's transform.
struct PartForm {
  std::string_view id;
  // True: the part's primitives go inside a <g> with the id; false: the single element carries the
  // id itself.
  bool group = true;
  // True: drawn in machine inches inside the plate's transform group.
  bool in_inches = false;
};

// Only rapids and engraved cuts are in inches; the scale label and the caption are single
// elements; every other part is a pixel group. Caption, and any value the switch does not name,
// falls through to the caption form.
PartForm FormOf(Part part) {
  switch (part) {
    case Part::Axes:
      return {"axes"};
    case Part::AxisLabels:
      return {"axis-labels"};
    case Part::Rapids:
      return {"rapids", true, true};
    case Part::Engraved:
      return {"engraved", true, true};
    case Part::Retract:
      return {"retract"};
    case Part::ZeroMark:
      return {"zero"};
    case Part::ScaleBar:
      return {"scale"};
    case Part::ScaleLabel:
      return {"scale-label", false};
    case Part::Legend:
      return {"legend"};
    case Part::Slots:
      return {"slots"};
    case Part::SlotNumbers:
      return {"slot-numbers"};
    case Part::Caption:
      break;
  }
  return {"caption", false};
}

// Writes one primitive; `id` is given to the element of a part that is one element.
class Emitter {
 public:
  explicit Emitter(std::ostream& out) : out_(out) {}

  void operator()(const Polyline& line) {
    out_ << "<path" << id_ << " d=\"";
    for (std::size_t i = 0; i < line.points.size(); ++i) {
      out_ << (i == 0 ? "M " : " L ") << Pixels(line.points[i].x) << ' '
           << Pixels(line.points[i].y);
    }
    out_ << '"' << PixelStroke(ink_) << "/>\n";
  }

  void operator()(const Circle& circle) {
    out_ << "<circle" << id_ << " cx=\"" << Pixels(circle.centre.x) << "\" cy=\""
         << Pixels(circle.centre.y) << "\" r=\"" << Pixels(circle.radius) << '"'
         << PixelStroke(ink_) << "/>\n";
  }

  void operator()(const Label& label) {
    out_ << "<text" << id_ << " x=\"" << Pixels(label.at.x) << "\" y=\"" << Pixels(label.at.y)
         << '"' << Attribute("fill", PenOf(ink_).colour) << Attribute("font-family", "sans-serif")
         << Attribute("font-size", Pixels(style::kFontPixels))
         << (label.anchor == Anchor::End ? Attribute("text-anchor", "end") : std::string()) << '>'
         << Escaped(SvgLabel(label.words)) << "</text>\n";
  }

  // Cuts and rapids write no pen: the class names them and the enclosing group supplies stroke
  // attributes in inches.
  void operator()(const Cut& cut) {
    out_ << "<path class=\"cut\"" << id_ << " d=\"" << PathData(cut.stroke) << "\"/>\n";
  }

  void operator()(const RapidLine& rapid) {
    out_ << "<path class=\"rapid\"" << id_ << " d=\"M " << Inches(rapid.from.x) << ' '
         << Inches(rapid.from.y) << " L " << Inches(rapid.to.x) << ' ' << Inches(rapid.to.y)
         << "\"/>\n";
  }

  // The visit overloads read ink_ and id_, so both are set for this primitive before dispatching
  // on its shape.
  void Write(const Primitive& primitive, std::string_view id) {
    ink_ = primitive.ink;
    id_ = id.empty() ? std::string() : Attribute("id", id);
    std::visit(*this, primitive.shape);
  }

 private:
  std::ostream& out_;
  Ink ink_ = Ink::Axis;
  std::string id_;
};

// The plate's own group: machine inches, Y up.
void OpenPlate(std::ostream& out, const PlateLayout& layout) {
  const std::string scale = FixedText(layout.scale, 6, TrailingZeros::Dropped);
  const std::string flipped = FixedText(-layout.scale, 6, TrailingZeros::Dropped);
  // matrix(s 0 0 -s ox oy) maps a machine point (x, y) to pixel (ox + s·x, oy − s·y): with s 400
  // and origin (100, 500), the point (0.5, 0.25) lands at (300, 400).
  out << "<g id=\"plate\" transform=\"matrix(" << scale << " 0 0 " << flipped << ' '
      << Pixels(layout.origin_x) << ' ' << Pixels(layout.origin_y) << ")\" fill=\"none\">\n";
}

void WritePicture(std::ostream& out, const PlatePicture& picture) {
  // At 400 pixels per inch, one pixel is 0.0025 inch.
  const double unit = 1.0 / picture.layout.scale;  // one pixel in inches
  Emitter spell(out);
  bool in_plate = false;
  const Primitive* previous = nullptr;
  // Each run of consecutive primitives with the same part becomes one group or element; the same
  // part in two separate runs is written twice with the same id.
  for (const Primitive& primitive : picture.primitives) {
    const PartForm form = FormOf(primitive.part);
    const bool new_part = previous == nullptr || previous->part != primitive.part;
    if (new_part) {
      // The part's group closes before the plate group, so the elements stay properly nested.
      if (previous != nullptr && FormOf(previous->part).group) {
        out << "</g>\n";
      }
      if (in_plate && !form.in_inches) {
        out << "</g>\n";
        in_plate = false;
      }
      // The plate group opens only when needed and stays open across consecutive machine parts, so
      // rapids then engraved share one transform.
      if (form.in_inches && !in_plate) {
        OpenPlate(out, picture.layout);
        in_plate = true;
      }
      // The group's pen comes from the run's first primitive, since the cut and rapid elements
      // inside write none of their own.
      if (form.group) {
        // Machine parts carry their pen on the group, in inches.
        out << "<g" << Attribute("id", form.id)
            << (form.in_inches ? StrokeAttributes(primitive.ink, unit, Inches) : std::string())
            << ">\n";
      }
    }
    // A grouped part's elements get no id; a single-element part puts its id on the element.
    spell.Write(primitive, form.group ? std::string_view() : form.id);
    previous = &primitive;
  }
  if (previous != nullptr && FormOf(previous->part).group) {
    out << "</g>\n";
  }
  if (in_plate) {
    out << "</g>\n";
  }
}

}  // namespace

// Only the first segment's start is written; every later segment adds only its end, so the stroke
// is drawn as one connected path. An empty stroke gives empty data.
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
    // A sweep within 1e-9 of a full turn ends where it starts. The opposite point reflects the
    // start through the centre: centre (1, 1) and start (1.5, 1) give (0.5, 1), and each half
    // sweeps π.
    if (std::abs(sweep) >= 2.0 * std::numbers::pi - 1e-9) {
      // One SVG arc cannot close a circle: go through the opposite point first.
      const Point2 opposite{2.0 * segment.centre.x - segment.from.x,
                            2.0 * segment.centre.y - segment.from.y};
      AppendArc(data, segment, sweep / 2.0, opposite);
      AppendArc(data, segment, sweep / 2.0, segment.to);
    } else {
      AppendArc(data, segment, sweep, segment.to);
    }
  }
  return data;
}

namespace {

// The document around a picture: its size, title, description and background.
void WriteDocument(std::ostream& out, const PlatePicture& picture, const std::string& title,
                   std::string_view description) {
  // The pixel size is also the viewBox, so one user unit is one pixel.
  const double width = picture.layout.width;
  const double height = picture.layout.height;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << Pixels(width)
      << "\" height=\"" << Pixels(height) << "\" viewBox=\"0 0 " << Pixels(width) << ' '
      << Pixels(height) << "\">\n";
  out << "<title>" << Escaped(title) << "</title>\n";
  out << "<desc>" << description << "</desc>\n";
  out << "<rect id=\"background\" x=\"0\" y=\"0\" width=\"" << Pixels(width) << "\" height=\""
      << Pixels(height) << "\" fill=\"" << style::kBackground << "\"/>\n";
  WritePicture(out, picture);
  out << "</svg>\n";
}

std::string_view LengthsIn(Units units) {
  return units == Units::Millimetre ? "millimetres" : "inches";
}

}  // namespace

// The caption values, worded by SvgCaption, become the document's title.
void WriteSvg(std::ostream& out, const PlatePreview& preview, double width, double height) {
  const PlatePicture picture =
      DrawPicture(preview, LayOutPlate(preview.drawing, width, height, true));
  WriteDocument(out, picture, SvgCaption(CaptionOf(preview)),
                "Toolpath of one plate seen from +Z, X to the right and Y up; lengths in " +
                    std::string(LengthsIn(preview.units)) +
                    ". Solid: engraved; dashed: rapid moves.");
}

void WriteLoadSvg(std::ostream& out, const LoadPicture& load, double width, double height) {
  const PlatePicture picture = DrawLoad(load, LayOutLoad(load, width, height, true));
  WriteDocument(out, picture, SvgLoadCaption(load.caption),
                "The first load of the fixture seen from +Z, X to the right and Y up; lengths "
                "in " +
                    std::string(LengthsIn(load.machine.units)) +
                    ". Each slot outlined and numbered, a crossed one left empty; solid: "
                    "engraved.");
}

std::string LoadSvgText(const LoadPicture& load, double width, double height) {
  std::ostringstream out;
  // The classic locale keeps anything the stream formats itself independent of the program's
  // global locale.
  out.imbue(std::locale::classic());
  WriteLoadSvg(out, load, width, height);
  return out.str();
}

std::string SvgText(const PlatePreview& preview, double width, double height) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  WriteSvg(out, preview, width, height);
  return out.str();
}

}  // namespace serial_engraver::preview
