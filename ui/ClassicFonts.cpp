#include "ui/ClassicFonts.h"

#include <QStringList>
#include <cmath>

namespace serial_engraver {
namespace {

// Stand-ins that keep both the width and the line height the captions were laid
// out for come first. Nimbus Sans and FreeSans have the right width but a line
// 40% taller than the em, which pushes captions out of their fixed boxes, so a
// condensed DejaVu (right width, normal line) goes before them.
const QStringList& SansStandIns() {
  static const QStringList families{
      "Microsoft Sans Serif", "Arial",     "Liberation Sans", "Arimo",      "DejaVu Sans Condensed",
      "Nimbus Sans",          "Helvetica", "FreeSans",        "DejaVu Sans"};
  return families;
}

const QStringList& ComicStandIns() {
  static const QStringList families{"Comic Neue", "Comic Relief"};
  return families;
}

}  // namespace

int PixelsAt96Dpi(double points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }

QFont ClassicFont(const QString& family, double points, bool bold) {
  QStringList families{family};
  if (family.startsWith(QLatin1String("Comic"))) {
    families += ComicStandIns();
  }
  families += SansStandIns();
  families.removeDuplicates();

  QFont font;
  font.setFamilies(families);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(PixelsAt96Dpi(points));
  font.setBold(bold);
  return font;
}

}  // namespace serial_engraver
