#include "ui/Illustrations.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <cmath>

#include "generator/OrientationTable.h"

namespace serial_engraver {
namespace {

QFont LabelFont(int pixels, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                    QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// Device pixels per window pixel on the screens the window can be shown on.
qreal Ratio() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
             ? qApp->devicePixelRatio()
             : 1.0;
}

QSize DevicePixels(QSize size) {
  return {static_cast<int>(std::ceil(size.width() * Ratio())),
          static_cast<int>(std::ceil(size.height() * Ratio()))};
}

// A white picture with a black pen, ready to draw on.
class Canvas {
 public:
  // Drawn at the screen's device pixel ratio in the same window pixels, so that
  // on a scaled display the lines and letters are as sharp as at 100%.
  Canvas() : pixmap_(DevicePixels(kIllustrationSize)) {
    pixmap_.setDevicePixelRatio(Ratio());
    pixmap_.fill(Qt::white);
    painter_.begin(&pixmap_);
    painter_.setPen(QPen(Qt::black, 1));
    painter_.setBrush(Qt::black);
  }

  QPainter& painter() { return painter_; }

  QPixmap Finish() {
    painter_.end();
    return pixmap_;
  }

  void Line(int x1, int y1, int x2, int y2) { painter_.drawLine(x1, y1, x2, y2); }

  void Text(const QRect& box, const QString& text, int pixels, bool bold = false,
            Qt::Alignment align = Qt::AlignCenter) {
    painter_.setFont(LabelFont(pixels, bold));
    painter_.drawText(box, static_cast<int>(align), text);
  }

  // A "+" or "-" drawn as strokes, so that it reads at this size in any font.
  void Sign(int cx, int cy, int sign) {
    const QPen previous = painter_.pen();
    painter_.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap));
    painter_.drawLine(cx - 4, cy, cx + 4, cy);
    if (sign > 0) {
      painter_.drawLine(cx, cy - 4, cx, cy + 4);
    }
    painter_.setPen(previous);
  }

  // A filled arrow head whose tip is at (x, y), pointing along (dx, dy), one of the four axis
  // directions.
  void Head(int x, int y, int dx, int dy) {
    const int back = 7;
    const int half = 4;
    const QPolygon head{QPoint(x, y), QPoint(x - dx * back - dy * half, y - dy * back - dx * half),
                        QPoint(x - dx * back + dy * half, y - dy * back + dx * half)};
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.drawPolygon(head);
    painter_.setRenderHint(QPainter::Antialiasing, false);
  }

 private:
  QPixmap pixmap_;
  QPainter painter_;
};

QString AxisLetter(MachineAxis axis) {
  return axis == MachineAxis::X ? QStringLiteral("x") : QStringLiteral("y");
}

}  // namespace

QPixmap OrientationIllustration(int orientation) {
  const Orientation& row = OrientationRow(orientation);
  Canvas canvas;
  constexpr int kCornerX = 22;
  constexpr int kCornerY = 56;
  constexpr int kTopY = 6;
  constexpr int kRightX = 104;

  // The up axis, its letter half-way and its sign at the top.
  canvas.Line(kCornerX, kCornerY, kCornerX, kTopY + 2);
  canvas.Head(kCornerX, kTopY, 0, -1);
  canvas.Text(QRect(2, 22, 14, 18), AxisLetter(row.up.axis), 15, true);
  canvas.Sign(9, kTopY + 4, row.up.sign);

  // The reading axis, its letter half-way and its sign at the right end.
  canvas.Line(kCornerX, kCornerY, kRightX - 2, kCornerY);
  canvas.Head(kRightX, kCornerY, 1, 0);
  canvas.Text(QRect(54, kCornerY + 1, 16, 18), AxisLetter(row.along.axis), 15, true);
  canvas.Sign(kRightX + 10, kCornerY, row.along.sign);

  canvas.Text(QRect(4, kCornerY + 1, 14, 18), QStringLiteral("0"), 14);

  // Seen from above, these orientations cut mirror images of the characters.
  if (row.mirrored) {
    canvas.Text(QRect(kCornerX + 16, 0, kRightX - kCornerX - 10, 16),
                QCoreApplication::translate("Illustrations", "mirrored"), 11, true,
                Qt::AlignRight | Qt::AlignTop);
  }

    // The sample number stands on the reading axis.
  canvas.Text(QRect(kCornerX + 6, 20, kRightX - kCornerX - 12, kCornerY - 22),
              QStringLiteral("1234"), 24, true, Qt::AlignHCenter | Qt::AlignBottom);
  return canvas.Finish();
}

QPixmap ZIllustration(ZDirection direction) {
  Canvas canvas;
  QPainter& painter = canvas.painter();

  // The work, with its surface on top.
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(4, 48, 100, 24);
  canvas.Text(QRect(4, 49, 101, 23),
              QCoreApplication::translate("Illustrations", "Surface to Engrave"), 11);

  // The engraving tool: a shank, then a cone ending in a point just above the surface.
  painter.drawRect(46, 2, 16, 22);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.drawPolygon(QPolygon{QPoint(46, 24), QPoint(62, 24), QPoint(54, 44)});
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::black);

  // The scale: 0 at the top, z, and the sign of the move into the material at the bottom.
  constexpr int kScaleX = 122;
  canvas.Line(kScaleX, 6, kScaleX, 66);
  canvas.Line(kScaleX - 4, 6, kScaleX + 4, 6);
  canvas.Head(kScaleX, 68, 0, 1);
  canvas.Text(QRect(kScaleX + 7, 0, 18, 16), QStringLiteral("0"), 14);
  canvas.Text(QRect(kScaleX + 7, 26, 18, 18), QStringLiteral("z"), 15, true);
  canvas.Sign(kScaleX + 15, 62, direction == ZDirection::Plus ? +1 : -1);
  return canvas.Finish();
}

QPixmap XYZeroIllustration() {
  Canvas canvas;
  // The digits, with room between 2 and 3 for the centre mark.
  constexpr int kRowTop = 2;
  constexpr int kRowHeight = 28;
  const int centres[] = {24, 48, 102, 126};
  const QString digits[] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                            QStringLiteral("4")};
  for (int i = 0; i < 4; ++i) {
    canvas.Text(QRect(centres[i] - 11, kRowTop, 22, kRowHeight), digits[i], 24, true);
  }

  // The centre of the number: a plus mark between 2 and 3.
  constexpr int kCentreX = 75;
  constexpr int kCentreY = 16;
  canvas.Line(kCentreX - 6, kCentreY, kCentreX + 6, kCentreY);
  canvas.Line(kCentreX, kCentreY - 6, kCentreX, kCentreY + 6);

  // The bracket under the whole number.
  constexpr int kBracketY = 36;
  canvas.Line(12, kBracketY, 138, kBracketY);
  canvas.Line(12, kBracketY, 12, kBracketY - 5);
  canvas.Line(138, kBracketY, 138, kBracketY - 5);

  // The arrow from the label up to the centre.
  canvas.Line(kCentreX, 62, kCentreX, kCentreY + 10);
  canvas.Head(kCentreX, kCentreY + 8, 0, -1);
  canvas.Text(QRect(kCentreX + 5, 52, 70, 20),
              QCoreApplication::translate("Illustrations", "x = y = 0"), 13, true,
              Qt::AlignLeft | Qt::AlignVCenter);
  return canvas.Finish();
}

}  // namespace serial_engraver
