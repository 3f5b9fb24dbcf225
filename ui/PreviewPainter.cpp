#include "ui/PreviewPainter.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QString>
#include <cmath>
#include <numbers>
#include <string_view>

namespace serial_engraver {
namespace {

using preview::PixelPoint;
using preview::PlateLayout;
namespace style = preview::style;

QColor Colour(std::string_view name) {
  return QColor(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
}

QPointF At(PixelPoint point) { return {point.x, point.y}; }

QString FromStd(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QPen Pen(std::string_view colour, double width) {
  QPen pen(Colour(colour), width);
  pen.setCapStyle(Qt::FlatCap);
  return pen;
}

QFont LabelFont() {
  QFont font(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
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
  path.moveTo(At(layout.ToPixels(stroke.segments.front().from)));
  for (const preview::Segment& segment : stroke.segments) {
    if (!preview::IsArc(segment)) {
      path.lineTo(At(layout.ToPixels(segment.to)));
      continue;
    }
    const PixelPoint centre = layout.ToPixels(segment.centre);
    const double r = segment.radius * layout.scale;
    const double start = std::atan2(segment.from.y - segment.centre.y, segment.from.x - segment.centre.x);
    path.arcTo(QRectF(centre.x - r, centre.y - r, 2.0 * r, 2.0 * r), Degrees(start),
               Degrees(preview::SweepAngle(segment)));
  }
  return path;
}

void PaintAxes(QPainter& painter, const PlateLayout& layout) {
  const double a = style::kArrowLength;
  const double x = layout.origin_x;
  const double y = layout.origin_y;
  painter.setPen(Pen(style::kAxis, style::kAxisWidth));
  painter.setBrush(Qt::NoBrush);
  painter.drawLine(QPointF(layout.left, y), QPointF(layout.right, y));
  painter.drawLine(QPointF(x, layout.bottom), QPointF(x, layout.top));
  painter.drawPolyline(QPolygonF{QPointF(layout.right - a, y - a / 2), QPointF(layout.right, y),
                                 QPointF(layout.right - a, y + a / 2)});
  painter.drawPolyline(QPolygonF{QPointF(x - a / 2, layout.top + a), QPointF(x, layout.top),
                                 QPointF(x + a / 2, layout.top + a)});
  const QFontMetricsF metrics(painter.font());
  const QString plusX = QStringLiteral("+X");
  painter.drawText(QPointF(layout.right - 2.0 - metrics.horizontalAdvance(plusX), y - 6.0), plusX);
  painter.drawText(QPointF(x + 8.0, layout.top + style::kFontPixels), QStringLiteral("+Y"));
}

void ZeroMark(QPainter& painter, QPointF centre, double r) {
  painter.setPen(Pen(style::kZeroMark, style::kZeroMarkWidth));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(centre, r, r);
  painter.drawLine(centre - QPointF(1.6 * r, 0.0), centre + QPointF(1.6 * r, 0.0));
  painter.drawLine(centre - QPointF(0.0, 1.6 * r), centre + QPointF(0.0, 1.6 * r));
}

void PaintZeroMark(QPainter& painter, const PlateLayout& layout) {
  const double r = style::kZeroMarkRadius;
  const QPointF centre(layout.origin_x, layout.origin_y);
  ZeroMark(painter, centre, r);
  if (!layout.has_legend) {
    painter.drawText(centre + QPointF(r + 3.0, r + style::kFontPixels), QStringLiteral("X0 Y0"));
  }
}

QPen RapidPen() {
  QPen rapid = Pen(style::kRapid, style::kRapidWidth);
  rapid.setDashPattern({style::kRapidDash / style::kRapidWidth, style::kRapidDash / style::kRapidWidth});
  return rapid;
}

QPen EngravedPen() {
  QPen engraved = Pen(style::kEngraved, style::kEngravedWidth);
  engraved.setCapStyle(Qt::RoundCap);
  engraved.setJoinStyle(Qt::RoundJoin);
  return engraved;
}

void PaintLegend(QPainter& painter, const PlateLayout& layout) {
  if (!layout.has_legend) {
    return;
  }
  const double y = layout.legend_y;
  const double baseline = y + 4.0;
  const QPen text = Pen(style::kText, 1.0);
  ZeroMark(painter, QPointF(layout.legend_zero_x + preview::kLegendSymbol / 2.0, y), style::kZeroMarkRadius - 1.0);
  painter.setPen(text);
  painter.drawText(QPointF(layout.legend_zero_x + preview::kLegendTextOffset, baseline), QStringLiteral("X0 Y0"));
  QPen engraved = EngravedPen();
  engraved.setCapStyle(Qt::FlatCap);
  painter.setPen(engraved);
  painter.drawLine(QPointF(layout.legend_engraved_x, y), QPointF(layout.legend_engraved_x + preview::kLegendSymbol, y));
  painter.setPen(text);
  painter.drawText(QPointF(layout.legend_engraved_x + preview::kLegendTextOffset, baseline), QStringLiteral("engraved"));
  painter.setPen(RapidPen());
  painter.drawLine(QPointF(layout.legend_rapid_x, y), QPointF(layout.legend_rapid_x + preview::kLegendSymbol, y));
  painter.setPen(text);
  painter.drawText(QPointF(layout.legend_rapid_x + preview::kLegendTextOffset, baseline), QStringLiteral("rapid"));
}

void PaintScaleBar(QPainter& painter, const PlateLayout& layout) {
  const double x0 = layout.scale_bar_x;
  const double x1 = x0 + layout.scale_bar_inches * layout.scale;
  const double y = layout.scale_bar_y;
  const double t = style::kScaleBarTick;
  painter.setPen(Pen(style::kText, style::kScaleBarWidth));
  painter.drawLine(QPointF(x0, y - t), QPointF(x0, y + t));
  painter.drawLine(QPointF(x0, y), QPointF(x1, y));
  painter.drawLine(QPointF(x1, y - t), QPointF(x1, y + t));
  painter.drawText(QPointF(x1 + 8.0, y + 4.0), FromStd(layout.scale_bar_label));
}

}  // namespace

void PaintPlate(QPainter& painter, const preview::PlatePreview& preview, const PlateLayout& layout) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setFont(LabelFont());
  painter.fillRect(QRectF(0.0, 0.0, layout.width, layout.height), Colour(style::kBackground));
  PaintAxes(painter, layout);

  painter.setPen(RapidPen());
  for (const preview::Travel& move : preview.drawing.rapids) {
    painter.drawLine(At(layout.ToPixels(move.from)), At(layout.ToPixels(move.to)));
  }

  painter.setPen(EngravedPen());
  painter.setBrush(Qt::NoBrush);
  for (const preview::Stroke& stroke : preview.drawing.strokes) {
    painter.drawPath(StrokePath(stroke, layout));
  }

  PaintZeroMark(painter, layout);
  PaintScaleBar(painter, layout);
  PaintLegend(painter, layout);
  if (layout.has_caption) {
    painter.setPen(Pen(style::kText, 1.0));
    painter.drawText(QPointF(layout.caption_x, layout.caption_y), FromStd(preview::Caption(preview)));
  }
  painter.restore();
}

QImage RenderPlate(const preview::PlatePreview& preview, QSize size, bool with_caption) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  PaintPlate(painter, preview,
             preview::LayOutPlate(preview.drawing, size.width(), size.height(), with_caption));
  return image;
}

}  // namespace serial_engraver
