// The saved SVG picture and the window's painted picture of the same plate put
// every stroke and label in the same place. The SVG file is read back here by a
// small reader of the elements the writer uses (path, circle, text, groups with a
// matrix) that paints what the file says with QPainter; the two images are then
// compared pixel by pixel at twice the resolution, for every orientation, with and
// without the legend and the caption.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTest>
#include <QTransform>
#include <QXmlStreamReader>
#include <cmath>
#include <numbers>
#include <vector>

#include "generator/JobOptions.h"
#include "preview/PlateLayout.h"
#include "preview/PlatePreview.h"
#include "preview/SvgDrawing.h"
#include "ui/PreviewPainter.h"
#include "ui/QtText.h"
#include "ui/ReasonMessages.h"

namespace serial_engraver {
namespace {

constexpr qreal kRatio = 2.0;  // device pixels per pixel: a one-pixel shift moves two

// The painting attributes in force at an element: its own over its groups'.
struct Attributes {
  QTransform transform;
  QString fill = QStringLiteral("black");
  QString stroke;
  qreal strokeWidth = 1.0;
  QString dash;
  QString linecap;
  QString anchor;
  qreal fontSize = 12.0;
};

Attributes Apply(Attributes inherited, const QXmlStreamAttributes& own) {
  const auto has = [&](const char* name) { return own.hasAttribute(QLatin1String(name)); };
  const auto value = [&](const char* name) { return own.value(QLatin1String(name)).toString(); };
  if (has("transform")) {
    static const QRegularExpression matrix(
        QStringLiteral(R"(matrix\(([^ ]+) ([^ ]+) ([^ ]+) ([^ ]+) ([^ ]+) ([^ ]+)\))"));
    const QRegularExpressionMatch m = matrix.match(value("transform"));
    const auto at = [&](int i) { return m.captured(i).toDouble(); };
    inherited.transform =
        QTransform(at(1), at(2), at(3), at(4), at(5), at(6)) * inherited.transform;
  }
  if (has("fill")) inherited.fill = value("fill");
  if (has("stroke")) inherited.stroke = value("stroke");
  if (has("stroke-width")) inherited.strokeWidth = value("stroke-width").toDouble();
  if (has("stroke-dasharray")) inherited.dash = value("stroke-dasharray");
  if (has("stroke-linecap")) inherited.linecap = value("stroke-linecap");
  if (has("text-anchor")) inherited.anchor = value("text-anchor");
  if (has("font-size")) inherited.fontSize = value("font-size").toDouble();
  return inherited;
}

// The path data the writer uses: M, L, H, V and A with absolute coordinates.
QPainterPath PathOf(const QString& data) {
  const QStringList tokens = data.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  QPainterPath path;
  QPointF at;
  for (qsizetype i = 0; i < tokens.size();) {
    const QString command = tokens[i++];
    const auto number = [&] { return tokens[i++].toDouble(); };
    if (command == QLatin1String("M")) {
      at = QPointF(number(), 0.0);
      at.setY(number());
      path.moveTo(at);
    } else if (command == QLatin1String("L")) {
      at = QPointF(number(), 0.0);
      at.setY(number());
      path.lineTo(at);
    } else if (command == QLatin1String("H")) {
      at.setX(number());
      path.lineTo(at);
    } else if (command == QLatin1String("V")) {
      at.setY(number());
      path.lineTo(at);
    } else if (command == QLatin1String("A")) {
      const qreal r = number();
      number();  // equal radii
      number();  // no rotation
      const bool large = number() != 0.0;
      const bool positive = number() != 0.0;
      QPointF to(number(), 0.0);
      to.setY(number());
      // The centre from the two ends: on the chord's perpendicular bisector, on the
      // side that makes the arc small or large and turn the given way.
      const QPointF mid = (at + to) / 2.0;
      const QPointF chord = to - at;
      const qreal half = std::hypot(chord.x(), chord.y()) / 2.0;
      const qreal offset = std::sqrt(std::max(0.0, r * r - half * half));
      QPointF normal(-chord.y() / (2.0 * half), chord.x() / (2.0 * half));
      if (large == positive) {
        normal = -normal;
      }
      const QPointF centre = mid + normal * offset;
      const qreal start = std::atan2(at.y() - centre.y(), at.x() - centre.x());
      qreal sweep = std::atan2(to.y() - centre.y(), to.x() - centre.x()) - start;
      while (positive && sweep <= 0.0) sweep += 2.0 * std::numbers::pi;
      while (!positive && sweep >= 0.0) sweep -= 2.0 * std::numbers::pi;
      // QPainterPath's angles grow the other way from SVG's in a Y-down user space.
      path.arcTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r),
                 -start * 180.0 / std::numbers::pi, -sweep * 180.0 / std::numbers::pi);
      at = to;
    } else {
      qFatal("unexpected path command %s", qPrintable(command));
    }
  }
  return path;
}

QPen PenOf(const Attributes& a) {
  QPen pen{QColor(a.stroke), a.strokeWidth};
  pen.setCapStyle(a.linecap == QLatin1String("round") ? Qt::RoundCap : Qt::FlatCap);
  pen.setJoinStyle(a.linecap == QLatin1String("round") ? Qt::RoundJoin : Qt::MiterJoin);
  if (!a.dash.isEmpty()) {
    const qreal dash = a.dash.split(QLatin1Char(' ')).front().toDouble();
    pen.setDashPattern({dash / a.strokeWidth, dash / a.strokeWidth});
  }
  return pen;
}

// Paints what the SVG text says onto `painter`.
void PaintSvg(QPainter& painter, const QString& svg) {
  QXmlStreamReader reader(svg);
  std::vector<Attributes> stack{Attributes{}};
  QFont font(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  while (!reader.atEnd()) {
    const QXmlStreamReader::TokenType token = reader.readNext();
    if (token == QXmlStreamReader::EndElement) {
      stack.pop_back();
      continue;
    }
    if (token != QXmlStreamReader::StartElement) {
      continue;
    }
    const Attributes a = Apply(stack.back(), reader.attributes());
    stack.push_back(a);
    const QString name = reader.name().toString();
    const auto number = [&](const char* attribute) {
      return reader.attributes().value(QLatin1String(attribute)).toDouble();
    };
    painter.save();
    painter.setTransform(a.transform, true);
    if (name == QLatin1String("rect")) {
      painter.fillRect(QRectF(number("x"), number("y"), number("width"), number("height")),
                       QColor(a.fill));
    } else if (name == QLatin1String("path")) {
      painter.strokePath(PathOf(reader.attributes().value(QLatin1String("d")).toString()),
                         PenOf(a));
    } else if (name == QLatin1String("circle")) {
      painter.setPen(PenOf(a));
      painter.setBrush(Qt::NoBrush);
      painter.drawEllipse(QPointF(number("cx"), number("cy")), number("r"), number("r"));
    } else if (name == QLatin1String("text")) {
      const QPointF at(number("x"), number("y"));
      const QString text = reader.readElementText();
      stack.pop_back();  // readElementText consumed the end element
      font.setPixelSize(static_cast<int>(a.fontSize));
      painter.setFont(font);
      painter.setPen(QColor(a.fill));
      const qreal shift =
          a.anchor == QLatin1String("end") ? QFontMetricsF(font).horizontalAdvance(text) : 0.0;
      painter.drawText(at - QPointF(shift, 0.0), text);
    }
    painter.restore();
  }
  QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
}

QImage Canvas(QSize size) {
  QImage image(size * kRatio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(kRatio);
  image.fill(Qt::white);
  return image;
}

// Device pixels that differ clearly between the two pictures.
int Differing(const QImage& one, const QImage& other) {
  int count = 0;
  for (int y = 0; y < one.height(); ++y) {
    for (int x = 0; x < one.width(); ++x) {
      const QRgb a = one.pixel(x, y);
      const QRgb b = other.pixel(x, y);
      const int difference = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                       std::abs(qBlue(a) - qBlue(b))});
      count += difference > 96 ? 1 : 0;
    }
  }
  return count;
}

}  // namespace

class PictureAgreementTest : public QObject {
  Q_OBJECT

 private slots:
  void svgAndPaintingAgree_data();
  void svgAndPaintingAgree();
};

void PictureAgreementTest::svgAndPaintingAgree_data() {
  QTest::addColumn<int>("orientation");
  QTest::addColumn<QSize>("size");
  for (int orientation = 1; orientation <= 8; ++orientation) {
    QTest::addRow("orientation %d, with the legend", orientation) << orientation << QSize(800, 600);
  }
  QTest::addRow("narrow: the X0 Y0 label beside the mark") << 5 << QSize(360, 420);
}

void PictureAgreementTest::svgAndPaintingAgree() {
  QFETCH(int, orientation);
  QFETCH(QSize, size);
  JobSettings entries;
  entries.starting_number = "1234567890";
  entries.plate_count = "3";
  ApplyOrientation(entries, orientation);
  const preview::PreviewOutcome outcome = preview::PreviewPlate(entries, 2);
  QVERIFY2(outcome.preview.has_value(), qPrintable(NoDrawingMessage(outcome.reason, Units::Inch)));

  QImage painted = Canvas(size);
  {
    QPainter painter(&painted);
    PaintPlate(painter, *outcome.preview,
               preview::LayOutPlate(outcome.preview->drawing, size.width(), size.height(), true));
  }
  QImage read = Canvas(size);
  {
    QPainter painter(&read);
    painter.setRenderHint(QPainter::Antialiasing, true);
    PaintSvg(painter, FromStd(preview::SvgText(*outcome.preview, size.width(), size.height())));
  }

  // Anti-aliasing may differ in a handful of device pixels; a stroke or a label
  // one pixel off differs along all of its edges (hundreds).
  const int inked = Differing(painted, Canvas(size));
  QVERIFY2(inked > 2000, qPrintable(QString::number(inked)));
  const int differing = Differing(painted, read);
  QVERIFY2(
      differing <= 20,
      qPrintable(QStringLiteral("%1 of %2 inked device pixels differ").arg(differing).arg(inked)));
}

}  // namespace serial_engraver

QTEST_MAIN(serial_engraver::PictureAgreementTest)
#include "PictureAgreementTest.moc"
