#include "generator/CodeLayout.h"

#include <algorithm>

namespace serial_engraver {
namespace {

// A point of the text's frame (along its reading direction, along its up) on the machine axes.
PlanePosition OnMachine(const Orientation& orientation, double along, double up) {
  PlanePosition position;
  (orientation.along.axis == MachineAxis::X ? position.x : position.y) += along * orientation.along.sign;
  (orientation.up.axis == MachineAxis::X ? position.x : position.y) += up * orientation.up.sign;
  return position;
}

// Centres of the text and of the code in the text's frame.
struct Centres {
  double text_along = 0.0;
  double text_up = 0.0;
  double code_along = 0.0;
  double code_up = 0.0;
};

Centres PlaceSideBySide(CodePlace place, double text_length, double text_height, double block) {
  Centres centres;
  switch (place) {
    case CodePlace::Right:
    case CodePlace::Left: {
      const double sign = place == CodePlace::Right ? 1.0 : -1.0;
      const double whole = text_length + block;
      centres.text_along = -sign * (whole - text_length) / 2.0;
      centres.code_along = sign * (whole - block) / 2.0;
      break;
    }
    case CodePlace::Above:
    case CodePlace::Below: {
      const double sign = place == CodePlace::Above ? 1.0 : -1.0;
      const double whole = text_height + block;
      centres.text_up = -sign * (whole - text_height) / 2.0;
      centres.code_up = sign * (whole - block) / 2.0;
      break;
    }
  }
  return centres;
}

}  // namespace

CodeLayout LayOutCode(const PreparedJob& job, std::size_t text_length,
                      const datamatrix::CodeMatrix& symbol) {
  const PreparedCode& code = *job.code;
  // A character is 2 Q wide and 4 Q high, their centres 4 Q apart; the code
  // takes its side and a quiet zone of one module all round.
  const double length = static_cast<double>(text_length - 1) * job.full.value + job.half.value;
  const double block = static_cast<double>(symbol.rows + 2) * code.module;
  const Centres centres = PlaceSideBySide(code.place, length, job.full.value, block);

  CodeLayout layout;
  layout.text_centre = OnMachine(job.orientation, centres.text_along, centres.text_up);
  const double middle = static_cast<double>(symbol.rows - 1) / 2.0;
  for (int row = 0; row < symbol.rows; ++row) {
    for (int step = 0; step < symbol.rows; ++step) {
      const int column = row % 2 == 0 ? step : symbol.rows - 1 - step;
      if (!symbol.Dark(row, column)) {
        continue;
      }
      const double along = centres.code_along + (column - middle) * code.module;
      const double up = centres.code_up + (middle - row) * code.module;
      layout.dots.push_back(OnMachine(job.orientation, along, up));
    }
  }
  return layout;
}

TextRoom RoomOfPart(const PreparedJob& job, int rows) {
  const TextRoom text = RoomOfText(job);
  const bool along_x = job.orientation.along.axis == MachineAxis::X;
  const double margin = 2.0 * job.quarter.value;
  // The text's own extent: its room less the margin.
  const double length = (along_x ? text.x : text.y) - margin;
  const double height = (along_x ? text.y : text.x) - margin;
  const double block = static_cast<double>(rows + 2) * job.code->module;
  const bool beside = job.code->place == CodePlace::Right || job.code->place == CodePlace::Left;
  const double along = (beside ? length + block : std::max(length, block)) + margin;
  const double up = (beside ? std::max(height, block) : height + block) + margin;
  return along_x ? TextRoom{along, up} : TextRoom{up, along};
}

}  // namespace serial_engraver
