#include "ui/ScreenFit.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace serial_engraver {
namespace {

// Allowed for the title bar while the frame is still unknown.
constexpr int kTitleBarAllowance = 32;

}  // namespace

QRect FittedGeometry(const QRect& wanted, const QMargins& frame, const QSize& minimum,
                     const QRect& available) {
  const QSize room = available.size().shrunkBy(frame);
  const QSize size = wanted.size().boundedTo(room).expandedTo(minimum);
  const QRect framed = QRect(wanted.topLeft(), size).marginsAdded(frame);
  // The top left corner last, so that a window larger than the screen shows its title.
  const int x = std::max(available.left(),
                         std::min(framed.left(), available.right() + 1 - framed.width()));
  const int y = std::max(available.top(),
                         std::min(framed.top(), available.bottom() + 1 - framed.height()));
  return {QPoint(x + frame.left(), y + frame.top()), size};
}

void FitOnScreen(QWidget* window) {
  const QScreen* screen = window->screen();
  if (screen == nullptr) {
    return;
  }
  QMargins frame(window->geometry().left() - window->frameGeometry().left(),
                 window->geometry().top() - window->frameGeometry().top(),
                 window->frameGeometry().right() - window->geometry().right(),
                 window->frameGeometry().bottom() - window->geometry().bottom());
  if (frame.isNull()) {
    frame.setTop(kTitleBarAllowance);
  }
  const QRect fitted = FittedGeometry(window->geometry(), frame,
                                      window->minimumSizeHint().expandedTo(window->minimumSize()),
                                      screen->availableGeometry());
  if (fitted.size() != window->size()) {
    window->resize(fitted.size());
  }
  // A window that the program placed is kept on the screen; one it did not is
  // placed by the window system, which keeps a window that fits on the screen.
  if (window->testAttribute(Qt::WA_Moved) && fitted.topLeft() != window->geometry().topLeft()) {
    window->move(fitted.topLeft() - QPoint(frame.left(), frame.top()));
  }
}

}  // namespace serial_engraver
