/*
 * Paints the preview's drawings with QPainter. PaintPicture fills the background and then, for
 * each primitive in turn, sets the pen its ink names and sends its shape through std::visit to the
 * matching Emitter call. Cuts and rapid moves arrive in machine units and pass through the
 * layout's ToPixels; polylines, circles and labels arrive already in pixels. PaintPlate and
 * PaintLoad draw a picture for a given layout, and RenderPlate and RenderLoad also lay it out for
 * an image size and return the painted QImage.
 */
#include "ui/PreviewPainter.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QString>
#include <cmath>
#include <numbers>
#include <string_view>
#include <variant>

#include "preview/LoadDrawing.h"
#include "ui/PreviewWords.h"

namespace serial_engraver {
namespace {

using preview::PixelPoint;
using preview::PlateLayout;
namespace style = preview::style;

QColor Colour(std::string_view name) {
  // The name is parsed the way QColor parses a colour string, such as a "#rrggbb" form or a named
  // colour.
  return QColor(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
}

QPointF At(PixelPoint point) { return {point.x, point.y}; }

QPen PenFor(preview::Ink ink) {
  const preview::Pen pen = preview::PenOf(ink);
  QPen qpen(Colour(pen.colour), pen.width);
  // One flag sets both the caps and the joins, rounded or square.
  qpen.setCapStyle(pen.round ? Qt::RoundCap : Qt::FlatCap);
  qpen.setJoinStyle(pen.round ? Qt::RoundJoin : Qt::MiterJoin);
  if (pen.dash > 0.0) {
    // Qt's dash pattern is in units of the pen's width.
    qpen.setDashPattern({pen.dash / pen.width, pen.dash / pen.width});
  }
  return qpen;
}

QFont LabelFont() {
  QFont font(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  // The size is set in pixels so labels keep their place against the drawing whatever the screen's
  // resolution.
  font.setPixelSize(static_cast<int>(style::kFontPixels));
  return font;
}

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// One stroke in pixels. Seen on the screen, Y up, Qt's angles turn the same way
// as the machine's: counter-clockwise positive from +X.
QPainterPath StrokePath(const preview::Stroke& stroke, const PlateLayout& layout) {
  QPainterPath path;
  if (stroke.segments.empty()) {
    return path;
  }
  // The path starts at the first segment's start; each later segment continues from where the one
  // before it ended.
  path.moveTo(At(layout.ToPixels(stroke.segments.front().from)));
  for (const preview::Segment& segment : stroke.segments) {
    if (!preview::IsArc(segment)) {
      path.lineTo(At(layout.ToPixels(segment.to)));
      continue;
    }
    const PixelPoint centre = layout.ToPixels(segment.centre);
    // One radius serves both axes, so the arc's rectangle is a square scaled like the rest of the
    // plate.
    const double r = segment.radius * layout.scale;
    // The start angle is taken in machine coordinates; by the note above, that is the angle arcTo
    // needs.
    const double start =
        std::atan2(segment.from.y - segment.centre.y, segment.from.x - segment.centre.x);
    // arcTo joins the current point to the arc's start with a straight line; the sweep is
    // converted from radians to degrees.
    path.arcTo(QRectF(centre.x - r, centre.y - r, 2.0 * r, 2.0 * r), Degrees(start),
               Degrees(preview::SweepAngle(segment)));
  }
  return path;
}

// Paints one primitive with the painter's pen already set for its ink.
class Emitter {
 public:
  Emitter(QPainter& painter, const PlateLayout& layout) : painter_(painter), layout_(layout) {}

  void operator()(const preview::Polyline& line) {
    QPolygonF points;
    for (const PixelPoint point : line.points) {
      points << At(point);
    }
    painter_.drawPolyline(points);
  }

  void operator()(const preview::Circle& circle) {
    painter_.drawEllipse(At(circle.centre), circle.radius, circle.radius);
  }

  void operator()(const preview::Label& label) {
    const QString text = PictureLabelText(label.words);
    QPointF at = At(label.at);
    if (label.anchor == preview::Anchor::End) {
      // An End anchor shifts the text left by its own width, so it ends at the point instead of
      // starting there.
      at.rx() -= QFontMetricsF(painter_.font()).horizontalAdvance(text);
    }
    painter_.drawText(at, text);
  }

  void operator()(const preview::Cut& cut) { painter_.drawPath(StrokePath(cut.stroke, layout_)); }

  void operator()(const preview::RapidLine& rapid) {
    painter_.drawLine(At(layout_.ToPixels(rapid.from)), At(layout_.ToPixels(rapid.to)));
  }

 private:
  QPainter& painter_;
  const PlateLayout& layout_;
};

}  // namespace

void PaintPicture(QPainter& painter, const preview::PlatePicture& picture) {
  const PlateLayout& layout = picture.layout;
  // save and restore hand the caller's pen, font and hints back unchanged.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setFont(LabelFont());
  painter.setBrush(Qt::NoBrush);
  // The fill covers the layout's own width and height before any primitive is drawn.
  painter.fillRect(QRectF(0.0, 0.0, layout.width, layout.height), Colour(style::kBackground));
  Emitter spell(painter, layout);
  // Primitives are painted in list order, so each later one lies over the ones before it.
  for (const preview::Primitive& primitive : picture.primitives) {
    painter.setPen(PenFor(primitive.ink));
    std::visit(spell, primitive.shape);
  }
  painter.restore();
}

void PaintPlate(QPainter& painter, const preview::PlatePreview& preview,
                const PlateLayout& layout) {
  PaintPicture(painter, preview::DrawPicture(preview, layout));
}

QImage RenderPlate(const preview::PlatePreview& preview, QSize size, bool with_caption) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  PaintPlate(painter, preview,
             preview::LayOutPlate(preview.drawing, size.width(), size.height(), with_caption));
  return image;
}

void PaintLoad(QPainter& painter, const preview::LoadPicture& load,
               const PlateLayout& layout) {
  PaintPicture(painter, preview::DrawLoad(load, layout));
}

QImage RenderLoad(const preview::LoadPicture& load, QSize size, bool with_caption) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  PaintLoad(painter, load, preview::LayOutLoad(load, size.width(), size.height(), with_caption));
  return image;
}

}  // namespace serial_engraver
