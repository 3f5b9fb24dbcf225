#include "ui/UnitCaptions.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "generator/TextHeight.h"
#include "ui/QtText.h"

namespace serial_engraver {
namespace {

QString tr(const char* text) { return QCoreApplication::translate("MainWindow", text); }

}  // namespace

UnitCaptions::UnitCaptions(QLabel* height, QLabel* depth, QLabel* safeZ, QLabel* feedRate,
                           QLineEdit* heightEntry)
    : height_(height),
      depth_(depth),
      safeZ_(safeZ),
      feedRate_(feedRate),
      heightEntry_(heightEntry) {
  for (QLabel* caption : {height, depth, safeZ, feedRate}) {
    boxes_.push_back({caption, caption->geometry()});
  }
}

void UnitCaptions::show(Units units) {
  const bool mm = units == Units::Millimetre;
  height_->setText(mm ? tr("Text Height (mm)") : tr("Text Height (in.)"));
  depth_->setText(mm ? tr("Engraving Depth (mm)") : tr("Engraving Depth (in.)"));
  safeZ_->setText(mm ? tr("Safe Z Travel Distance (mm)") : tr("Safe Z Travel Distance (in.)"));
  feedRate_->setText(mm ? tr("Feedrate (mm/min)") : tr("Feedrate (in./min.)"));
  // The boxes are drawn for the inch words, and stay as drawn for them; "mm" is
  // wider than "in." in most fonts. A millimetre caption keeps its right edge beside
  // its entry and grows to the left, where the rows are empty, rather than lose its
  // first letters.
  for (const auto& [label, box] : boxes_) {
    const int needed =
        label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->frameWidth();
    QRect place = box;
    if (mm && needed > box.width()) {
      place.setLeft(std::max(0, box.right() + 1 - needed));
    }
    label->setGeometry(place);
  }
  // START refuses a smaller height.
  const QString heightTip = tr("(%1 or more)").arg(FromStd(MinimumHeightText(units)));
  height_->setToolTip(heightTip);
  heightEntry_->setToolTip(heightTip);
}

}  // namespace serial_engraver
