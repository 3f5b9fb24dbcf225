#include "ui/FittedButtons.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace serial_engraver {
namespace {

// Draws a check box or option button in its fixed box: the indicator, then the
// caption beside it. Where the font that stands in for the window font runs wider
// than the one the box was sized for, the caption is drawn a pixel or two smaller
// rather than cut off.
void PaintFitted(QWidget* button, const QStyleOptionButton& option,
                 QStyle::PrimitiveElement indicatorKind, QStyle::SubElement indicatorPlace,
                 int flags) {
  QStylePainter painter(button);
  QStyleOptionButton indicator = option;
  indicator.rect = button->style()->subElementRect(indicatorPlace, &option, button);
  // No taller than the box, centred in it: the style's indicator can be a pixel
  // taller than the 13-pixel box, which cuts its bottom off at some scalings.
  if (indicator.rect.height() > button->height()) {
    const int side = button->height();
    indicator.rect = QRect(indicator.rect.left(), 0, side, side);
  }
  painter.drawPrimitive(indicatorKind, indicator);

  const QRect caption = button->rect().adjusted(indicator.rect.right() + 4, 0, 0, 0);
  constexpr int kSmallestPixels = 8;
  QFont fitted = button->font();
  for (int pixels = QFontInfo(fitted).pixelSize(); pixels > kSmallestPixels; --pixels) {
    fitted.setPixelSize(pixels);
    const QRect needed = QFontMetrics(fitted).boundingRect(caption, flags, option.text);
    if (needed.height() <= caption.height() && needed.width() <= caption.width()) {
      break;
    }
  }
  painter.setFont(fitted);
  button->style()->drawItemText(&painter, caption, flags, option.palette, button->isEnabled(),
                                option.text, QPalette::WindowText);
  if (button->hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(button);
    focus.rect = caption;
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

}  // namespace

void WrappingCheckBox::paintEvent(QPaintEvent* /*event*/) {
  QStyleOptionButton option;
  initStyleOption(&option);
  PaintFitted(this, option, QStyle::PE_IndicatorCheckBox, QStyle::SE_CheckBoxIndicator,
              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap);
}

bool WrappingCheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void FittedRadioButton::paintEvent(QPaintEvent* /*event*/) {
  QStyleOptionButton option;
  initStyleOption(&option);
  PaintFitted(this, option, QStyle::PE_IndicatorRadioButton, QStyle::SE_RadioButtonIndicator,
              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
}

bool FittedRadioButton::hitButton(const QPoint& pos) const { return rect().contains(pos); }

}  // namespace serial_engraver
