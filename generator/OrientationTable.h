// The eight text orientations: where a digit's "up" and its reading direction
// ("along") lie on the machine's X and Y axes, and whether the glyph frame is the
// machine frame turned about Z (proper) or turned and mirrored (mirrored).
#pragma once

#include <array>

namespace serial_engraver {

enum class MachineAxis { X, Y, Z };

// A signed machine axis direction, such as +X or -Y.
struct AxisDirection {
  MachineAxis axis;
  int sign;  // +1 or -1

  [[nodiscard]] constexpr char Letter() const {
    return axis == MachineAxis::X ? 'X' : axis == MachineAxis::Y ? 'Y' : 'Z';
  }
};

struct Orientation {
  int number;           // 1 to 8; also the sub-program group ("O20" ... "O29" for 2)
  const char* caption;  // the option button's caption
  AxisDirection up;
  AxisDirection along;
  bool mirrored;  // seen from +Z, mirrored orientations show mirror-image digits
};

inline constexpr std::array<Orientation, 8> kOrientationTable{{
    {1, "x+   y+", {MachineAxis::X, +1}, {MachineAxis::Y, +1}, true},
    {2, "x+   y -", {MachineAxis::X, +1}, {MachineAxis::Y, -1}, false},
    {3, "x -   y+", {MachineAxis::X, -1}, {MachineAxis::Y, +1}, false},
    {4, "x -   y -", {MachineAxis::X, -1}, {MachineAxis::Y, -1}, true},
    {5, "y+   x+", {MachineAxis::Y, +1}, {MachineAxis::X, +1}, false},
    {6, "y+   x -", {MachineAxis::Y, +1}, {MachineAxis::X, -1}, true},
    {7, "y -   x+", {MachineAxis::Y, -1}, {MachineAxis::X, +1}, true},
    {8, "y -   x -", {MachineAxis::Y, -1}, {MachineAxis::X, -1}, false},
}};

inline constexpr int kFirstOrientation = 1;
inline constexpr int kLastOrientation = 8;

// The row of orientation number (1 to 8); throws std::out_of_range for any other number.
[[nodiscard]] const Orientation& OrientationRow(int number);

}  // namespace serial_engraver
