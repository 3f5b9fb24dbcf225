// Where the reader puts arc centres: G2 clockwise and G3 counter-clockwise seen
// from +Z, and always the centre that makes the arc at most half a turn.
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <ostream>
#include <string>

#include "ProgramBuilder.h"
#include "toolpath/Toolpath.h"

namespace serial_engraver::toolpath {
namespace {

// Ends and expected centre in units of R, relative to the centre of a circle placed
// away from the origin so that a mix-up of absolute and relative values shows.
struct ArcCase {
  const char* name;
  double from_x, from_y;
  double to_x, to_y;
  bool clockwise;
  double centre_x, centre_y;
};

// Failures name the row rather than dumping its bytes.
void PrintTo(const ArcCase& row, std::ostream* out) { *out << row.name; }

constexpr double kRadius = 0.031;
constexpr double kCircleX = 0.5;
constexpr double kCircleY = -0.25;

std::string Text(double value) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, 4);
  return std::string(buffer.data(), result.ptr);
}

class ArcCentre : public ::testing::TestWithParam<ArcCase> {
 protected:
  static double X(double units) { return kCircleX + units * kRadius; }
  static double Y(double units) { return kCircleY + units * kRadius; }

  // The arc written in absolute or incremental mode; both must give the same move.
  static Move ReadArc(const ArcCase& c, bool incremental) {
    const std::string code = c.clockwise ? "G2" : "G3";
    std::string arc;
    if (incremental) {
      arc = "G91 " + code + " X" + Text(X(c.to_x) - X(c.from_x)) + " Y" +
            Text(Y(c.to_y) - Y(c.from_y)) + " R" + Text(kRadius);
    } else {
      arc = code + " X" + Text(X(c.to_x)) + " Y" + Text(Y(c.to_y)) + " R" + Text(kRadius);
    }
    const std::string start =
        "G90 G0 X" + Text(X(c.from_x)) + " Y" + Text(Y(c.from_y)) + " Z-.01 F10";
    const Toolpath path = ReadToolpath(Program({start, arc, "M30"}));
    return path.before_first_stop.moves.at(1);
  }
};

TEST_P(ArcCentre, IsAtTheExpectedPointInAbsoluteAndIncrementalMode) {
  const ArcCase& c = GetParam();
  const Point3 expected{X(c.centre_x), Y(c.centre_y), -0.01};
  for (const bool incremental : {false, true}) {
    const Move arc = ReadArc(c, incremental);
    EXPECT_EQ(arc.kind, c.clockwise ? MoveKind::ClockwiseArc : MoveKind::CounterClockwiseArc);
    ASSERT_TRUE(arc.centre.has_value());
    EXPECT_TRUE(Near(*arc.centre, expected, 1e-9)) << (incremental ? "incremental" : "absolute");
    EXPECT_DOUBLE_EQ(arc.radius, kRadius);
    EXPECT_TRUE(Near(arc.to, Point3{X(c.to_x), Y(c.to_y), -0.01}));
  }
}

// Independent of the expected centres: both ends lie on the circle, and the turn
// from start to end about the centre has the commanded sense and is at most half a
// turn (a negative cross product is clockwise; zero is exactly half a turn).
TEST_P(ArcCentre, SweepsAtMostHalfATurnInTheCommandedSense) {
  const ArcCase& c = GetParam();
  const Move arc = ReadArc(c, false);
  ASSERT_TRUE(arc.centre.has_value());
  const double ax = arc.from.x - arc.centre->x;
  const double ay = arc.from.y - arc.centre->y;
  const double bx = arc.to.x - arc.centre->x;
  const double by = arc.to.y - arc.centre->y;
  EXPECT_NEAR(std::hypot(ax, ay), kRadius, 1e-6);
  EXPECT_NEAR(std::hypot(bx, by), kRadius, 1e-6);
  const double cross = ax * by - ay * bx;
  if (c.clockwise) {
    EXPECT_LE(cross, 1e-12);
  } else {
    EXPECT_GE(cross, -1e-12);
  }
}

// For every quadrant of the circle: the quarter arc that turns about the circle's
// centre in either sense, and the same ends taken the other way round, whose short
// arc turns about the quadrant's outer corner instead.
const ArcCase kArcCases[] = {
    {"QuadrantOneCounterClockwiseFromPlusXToPlusY", 1, 0, 0, 1, false, 0, 0},
    {"QuadrantOneClockwiseFromPlusYToPlusX", 0, 1, 1, 0, true, 0, 0},
    {"QuadrantOneClockwiseFromPlusXToPlusYTurnsAboutTheCorner", 1, 0, 0, 1, true, 1, 1},
    {"QuadrantOneCounterClockwiseFromPlusYToPlusXTurnsAboutTheCorner", 0, 1, 1, 0, false, 1, 1},
    {"QuadrantTwoCounterClockwiseFromPlusYToMinusX", 0, 1, -1, 0, false, 0, 0},
    {"QuadrantTwoClockwiseFromMinusXToPlusY", -1, 0, 0, 1, true, 0, 0},
    {"QuadrantTwoClockwiseFromPlusYToMinusXTurnsAboutTheCorner", 0, 1, -1, 0, true, -1, 1},
    {"QuadrantTwoCounterClockwiseFromMinusXToPlusYTurnsAboutTheCorner", -1, 0, 0, 1, false, -1, 1},
    {"QuadrantThreeCounterClockwiseFromMinusXToMinusY", -1, 0, 0, -1, false, 0, 0},
    {"QuadrantThreeClockwiseFromMinusYToMinusX", 0, -1, -1, 0, true, 0, 0},
    {"QuadrantThreeClockwiseFromMinusXToMinusYTurnsAboutTheCorner", -1, 0, 0, -1, true, -1, -1},
    {"QuadrantThreeCounterClockwiseFromMinusYToMinusXTurnsAboutTheCorner", 0, -1, -1, 0, false, -1,
     -1},
    {"QuadrantFourCounterClockwiseFromMinusYToPlusX", 0, -1, 1, 0, false, 0, 0},
    {"QuadrantFourClockwiseFromPlusXToMinusY", 1, 0, 0, -1, true, 0, 0},
    {"QuadrantFourClockwiseFromMinusYToPlusXTurnsAboutTheCorner", 0, -1, 1, 0, true, 1, -1},
    {"QuadrantFourCounterClockwiseFromPlusXToMinusYTurnsAboutTheCorner", 1, 0, 0, -1, false, 1, -1},
    {"HalfCircleClockwiseIsCentredOnTheChordsMiddle", 0, -1, 0, 1, true, 0, 0},
    {"HalfCircleCounterClockwiseIsCentredOnTheChordsMiddle", 1, 0, -1, 0, false, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Arcs, ArcCentre, ::testing::ValuesIn(kArcCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ArcChord, AHairLongerThanTwiceTheRadiusIsReadAsAHalfCircle) {
  // Ends .06205 apart with R.031: rounding in a written program, not a bad arc.
  const Toolpath path = ReadToolpath(Program({"G1 F10", "G2 X.06205 R.031", "M30"}));
  const Move& arc = path.before_first_stop.moves.at(0);
  ASSERT_TRUE(arc.centre.has_value());
  EXPECT_TRUE(Near(*arc.centre, Point3{0.031025, 0, 0}));
}

}  // namespace
}  // namespace serial_engraver::toolpath
