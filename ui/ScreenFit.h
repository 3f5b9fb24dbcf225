// Keeps a window on the screen it opens on: at a large display scaling a window's
// natural size can be more than the screen has room for, and its far edge (with
// the buttons there) would lie off the screen.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace serial_engraver {

// The geometry (without its frame) for a window that would like `wanted`, framed by
// `frame`, on a screen whose free area is `available`: as large as wanted but with
// its frame inside the area, and moved as little as needed to lie inside it. Never
// smaller than `minimum`, which the window's layout cannot go below.
[[nodiscard]] QRect FittedGeometry(const QRect& wanted, const QMargins& frame, const QSize& minimum,
                                   const QRect& available);

// Fits the top-level window `window` into the available area of its screen
// (QScreen::availableGeometry): never larger than that area, and moved into it when
// the program placed it. Before the window is first shown its frame is not known;
// a title bar's height is allowed for.
void FitOnScreen(QWidget* window);

}  // namespace serial_engraver
