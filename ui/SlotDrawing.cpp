/*
 * Draws a fixture's slots as numbered boxes fitted to the widget. paintEvent picks a box size from
 * the widget's size and the slot count, insets the area by that size, and PlaceCentres maps each
 * slot to a centre in that area: spread evenly in a row for work offsets, or scaled from the
 * slots' own X and Y. showFixture stores the fixture and asks for a repaint; without one only the
 * frame is drawn.
 */
#include "ui/SlotDrawing.h"

#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "ui/QtText.h"

namespace serial_engraver {
namespace {

// The centre of each slot in the widget, in the order of Fixture::places.
std::vector<QPointF> PlaceCentres(const Fixture& fixture, const QRectF& area) {
  std::vector<QPointF> centres;
  const std::size_t count = fixture.places.size();
  if (fixture.UsesOffsets()) {
    // Offsets each sit at their own origin, so their coordinates say nothing about position: each
    // takes an equal share of the width, e.g. 4 offsets across 200 px centre at 25, 75, 125 and
    // 175 px from the left.
    const double step = area.width() / static_cast<double>(count);
    for (std::size_t i = 0; i < count; ++i) {
      centres.emplace_back(area.left() + step * (static_cast<double>(i) + 0.5), area.center().y());
    }
    return centres;
  }
  // Reads the first slot, so places must hold at least one slot on this path.
  double left = fixture.places.front().x;
  double right = left;
  double bottom = fixture.places.front().y;
  double top = bottom;
  for (const Slot& slot : fixture.places) {
    left = std::min(left, slot.x);
    right = std::max(right, slot.x);
    bottom = std::min(bottom, slot.y);
    top = std::max(top, slot.y);
  }
  // An axis with no spread is left out of the scale: slots at X 0 to 100, all at Y 10, in a 300 by
  // 200 area scale by 300/100 = 3 from the width alone.
  const double width = std::max(right - left, 1e-9);
  const double height = std::max(top - bottom, 1e-9);
  const double scale = std::min(right > left ? area.width() / width : 1e12,
                                top > bottom ? area.height() / height : 1e12);
  const QPointF middle((left + right) / 2.0, (bottom + top) / 2.0);
  for (const Slot& slot : fixture.places) {
    // With no spread on either axis, as for a single slot, the scale would be 1e12, so the offsets
    // are zeroed and the slot sits in the centre.
    const double x = right > left || top > bottom ? (slot.x - middle.x()) * scale : 0.0;
    const double y = right > left || top > bottom ? (slot.y - middle.y()) * scale : 0.0;
    centres.emplace_back(area.center().x() + x, area.center().y() - y);  // Y up
  }
  return centres;
}

}  // namespace

SlotDrawing::SlotDrawing(QWidget* parent) : QWidget(parent) {
  setMinimumSize(200, 160);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize SlotDrawing::sizeHint() const { return {260, 220}; }

void SlotDrawing::showFixture(std::optional<Fixture> fixture) {
  fixture_ = std::move(fixture);
  update();
}

void SlotDrawing::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  if (!fixture_) {
    return;
  }
  const Fixture& fixture = *fixture_;
  const std::size_t count = fixture.places.size();
  // The boxes shrink with the number of slots, never below a readable number.
  const double side = std::clamp(
      std::min(width(), height()) / (std::sqrt(static_cast<double>(count)) + 1.5), 14.0, 40.0);
  // Insetting by a whole box keeps the outermost boxes, which reach half a side from their
  // centres, inside the frame.
  const QRectF area = QRectF(rect()).adjusted(side, side, -side, -side);
  const std::vector<QPointF> centres = PlaceCentres(fixture, area);
  std::vector<bool> filled(count, false);
  // filled holds indexes into places; each marks its slot as drawn full, the rest are drawn empty.
  for (const int index : fixture.filled) {
    filled[static_cast<std::size_t>(index)] = true;
  }
  QFont small = font();
  // The number is 40% of the box, at least 9 px: a 14 px box still gets 9 px text.
  small.setPixelSize(std::max(9, static_cast<int>(side * 0.4)));
  painter.setFont(small);
  const QColor text = palette().color(QPalette::Text);
  const QColor empty = palette().color(QPalette::Mid);
  for (std::size_t i = 0; i < count; ++i) {
    const QRectF box(centres[i].x() - side / 2.0, centres[i].y() - side / 2.0, side, side);
    painter.setPen(QPen(filled[i] ? text : empty, 1.0));
    painter.setBrush(filled[i] ? QBrush(palette().color(QPalette::AlternateBase)) : QBrush());
    painter.drawRect(box);
    if (!filled[i]) {
      painter.drawLine(box.topLeft(), box.bottomRight());
      painter.drawLine(box.topRight(), box.bottomLeft());
    }
    painter.drawText(box, Qt::AlignCenter, QString::number(fixture.places[i].number));
    if (!fixture.places[i].offset.empty()) {
      // The offset's word gets a rectangle three boxes wide centred under its box, so a word
      // longer than the box is not cut to its width.
      painter.drawText(QRectF(box.left() - side, box.bottom(), 3 * side, side),
                       Qt::AlignHCenter | Qt::AlignTop, FromStd(fixture.places[i].offset));
    }
  }
}

}  // namespace serial_engraver
