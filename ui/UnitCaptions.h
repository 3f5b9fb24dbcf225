// The captions of the four lengths of the main window, which name the unit
// ("Text Height (in.)", "Feedrate (mm/min)"), and the text height's tool tip,
// which names the smallest height START takes in that unit.
#pragma once

#include <QRect>
#include <utility>
#include <vector>

#include "generator/JobDefaults.h"

class QLabel;
class QLineEdit;

namespace serial_engraver {

class UnitCaptions {
 public:
  // The boxes of the captions are taken as the form draws them, for the inch words.
  UnitCaptions(QLabel* height, QLabel* depth, QLabel* safeZ, QLabel* feedRate,
               QLineEdit* heightEntry);

  void show(Units units);

 private:
  QLabel* height_;
  QLabel* depth_;
  QLabel* safeZ_;
  QLabel* feedRate_;
  QLineEdit* heightEntry_;
  std::vector<std::pair<QLabel*, QRect>> boxes_;
};

}  // namespace serial_engraver
