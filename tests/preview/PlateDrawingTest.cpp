// The preview's drawing of one plate, made from the program text through the
// toolpath reader: for every orientation the number 1234 is drawn where the
// machine cuts it (checked against the glyph table laid out by hand, not against
// the reader), mirrored orientations draw exact mirror images, and swapping the arc
// codes changes the arcs and nothing else.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "generator/CharacterGlyphs.h"
#include "generator/JobLimits.h"
#include "generator/JobOptions.h"
#include "generator/PrepareJob.h"
#include "generator/ProgramWriter.h"
#include "preview/PlateDrawing.h"
#include "preview/PlatePreview.h"
#include "toolpath/Toolpath.h"

namespace serial_engraver::preview {
namespace {

// Text height .124: the quarter height Q is the glyph unit; digit centres are 4 Q apart.
constexpr double kQ = 0.031;
// An absolute bound per coordinate, used where the preview's drawing and the hand layout compute
// the same point by different routes.
constexpr double kTolerance = 1e-9;

// Frame arithmetic is done in Vec2; AsPoint marks where it becomes drawing geometry.
struct Vec2 {
  double x = 0.0;
  double y = 0.0;
};

Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 operator*(double k, Vec2 a) { return {k * a.x, k * a.y}; }
// Because up and along are unit vectors on machine axes, Dot reads a point's component along
// either of them.
double Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Where each orientation puts a digit's "up" and its reading direction "along",
// written out from the option captions ("x+ y-": up +X, reading along -Y).
struct Axes {
  // Runs 1 to 8 and equals the entry's index plus one; axes() relies on this.
  int orientation;
  Vec2 up;
  Vec2 along;
};

// The order matters: EveryOrientation::axes() indexes this table by GetParam() - 1.
constexpr std::array<Axes, 8> kAxes{{
    {1, {+1, 0}, {0, +1}},
    {2, {+1, 0}, {0, -1}},
    {3, {-1, 0}, {0, +1}},
    {4, {-1, 0}, {0, -1}},
    {5, {0, +1}, {+1, 0}},
    {6, {0, +1}, {-1, 0}},
    {7, {0, -1}, {+1, 0}},
    {8, {0, -1}, {-1, 0}},
}};

// A page has "up" a quarter turn counter-clockwise from the reading direction;
// where the machine frame has it clockwise, the digits are mirror images.
bool Mirrored(const Axes& axes) {
  // This is the z component of along × up. It is positive when up is a quarter turn
  // counter-clockwise from along, as on a page. For orientation 1, along (0,1) and up (1,0) give
  // 0·0 − 1·1 = −1, so it is mirrored. Orientation 2, with along (0,−1), gives +1.
  return axes.along.x * axes.up.y - axes.along.y * axes.up.x < 0.0;
}

// Checks the table against the mirrored/proper pairs used by MirroredOrientation below.
TEST(OrientationFrames, TheMirroredOnesAreOneFourSixAndSeven) {
  std::vector<int> mirrored;
  for (const Axes& axes : kAxes) {
    if (Mirrored(axes)) {
      mirrored.push_back(axes.orientation);
    }
  }
  EXPECT_EQ(mirrored, (std::vector<int>{1, 4, 6, 7}));
}

// Plus Z and the given arc-code choice; every other setting is left at its default, and plate 1 of
// "1234" is the usual subject.
JobSettings Entries(int orientation, bool swapped, const std::string& start = "1234",
                    const std::string& count = "1") {
  JobSettings entries;
  entries.starting_number = start;
  entries.plate_count = count;
  ApplyOrientation(entries, orientation);
  ApplyZDirection(entries, ZDirection::Plus);
  ApplyArcCodes(entries, swapped);
  return entries;
}

// On failure this records a non-fatal failure with the reason and returns an empty PlatePreview,
// so the test runs on and fails at its own expectations.
PlatePreview Preview(int orientation, bool swapped = false) {
  PreviewOutcome outcome = PreviewPlate(Entries(orientation, swapped), 1);
  EXPECT_TRUE(outcome.preview.has_value()) << outcome.reason;
  return outcome.preview.value_or(PlatePreview{});
}

// What the machine cuts for the number, laid out by hand from the glyph table:
// digit i of n centred at (i - (n - 1) / 2) * 4 Q along the reading direction,
// each glyph step's (up, along) in quarter heights turned into the machine frame,
// and a glyph's clockwise arcs turning clockwise on the machine unless the frame
// is mirrored. The controller takes the quarter circle of radius Q.
struct Expected {
  // strokes has one entry per Plunge. rapids holds every travel, from the first move off the
  // origin to the final return to it.
  std::vector<Stroke> strokes;
  std::vector<Travel> rapids;
};

Point2 AsPoint(Vec2 v) { return {v.x, v.y}; }

// Writing a = from − centre, a clockwise quarter turn maps a to (a.y, −a.x), so to − from = (a.y −
// a.x, −a.x − a.y). Solving for a gives the clockwise branch; the counter-clockwise branch comes
// from the rotation (−a.y, a.x) the same way. For example, clockwise from (1,0) to (0,−1): dx = dy
// = −1, so a = (1,0) and the centre is (0,0).
Point2 QuarterCircleCentre(Point2 from, Point2 to, bool clockwise) {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  // from - centre, for a quarter turn that carries from onto to.
  const Vec2 a =
      clockwise ? Vec2{-(dx + dy) / 2.0, (dx - dy) / 2.0} : Vec2{(dy - dx) / 2.0, -(dx + dy) / 2.0};
  return {from.x - a.x, from.y - a.y};
}

// Digit i's centre is (i − (n−1)/2)·4Q along the reading direction; for "1234" that is −6Q, −2Q,
// 2Q, 6Q. Each glyph step moves (up, along) quarter heights turned into the machine frame. Rapid
// steps become travels, Plunge opens a new stroke, Retract adds nothing, and lines and arcs are
// appended to the open stroke.
Expected MachineCut(const std::string& number, const Axes& axes) {
  Expected expected;
  const auto n = static_cast<double>(number.size());
  Vec2 position{0.0, 0.0};
  const auto travel = [&](Vec2 to) {
    expected.rapids.push_back(Travel{AsPoint(position), AsPoint(to), 0});
    position = to;
  };
  for (std::size_t i = 0; i < number.size(); ++i) {
    const Vec2 centre = ((static_cast<double>(i) - (n - 1.0) / 2.0) * 4.0 * kQ) * axes.along;
    // Each digit begins with a travel from wherever the last one ended to its centre; the first
    // starts from the origin.
    travel(centre);
    for (const GlyphStep& step : GlyphOf(number[i]).steps) {
      const Vec2 to = position + (kQ * step.up) * axes.up + (kQ * step.along) * axes.along;
      Segment segment;
      segment.from = AsPoint(position);
      segment.to = AsPoint(to);
      switch (step.kind) {
        case GlyphStepKind::Rapid:
          // Rapid, Plunge and Retract skip the append below; travel() has already moved position
          // for a Rapid.
          travel(to);
          continue;
        case GlyphStepKind::Plunge:
          expected.strokes.emplace_back();
          continue;
        case GlyphStepKind::Retract:
          continue;
        case GlyphStepKind::Line:
          segment.kind = SegmentKind::Line;
          break;
        case GlyphStepKind::Clockwise:
        case GlyphStepKind::CounterClockwise: {
          // A mirrored frame reverses the turning sense, so the kind is the glyph's own XOR
          // Mirrored. In orientation 1, a glyph's clockwise arc is drawn counter-clockwise.
          const bool clockwise = (step.kind == GlyphStepKind::Clockwise) != Mirrored(axes);
          segment.kind = clockwise ? SegmentKind::ClockwiseArc : SegmentKind::CounterClockwiseArc;
          segment.centre = QuarterCircleCentre(segment.from, segment.to, clockwise);
          segment.radius = kQ;
          break;
        }
      }
      expected.strokes.back().segments.push_back(segment);
      position = to;
    }
  }
  // The cut ends with a rapid back to the origin, which the preview's rapids must also contain.
  travel({0.0, 0.0});
  return expected;
}

bool Near(Point2 a, Point2 b) {
  return std::abs(a.x - b.x) <= kTolerance && std::abs(a.y - b.y) <= kTolerance;
}

std::string Describe(const Segment& s) {
  std::ostringstream out;
  out << (s.kind == SegmentKind::Line           ? "line"
          : s.kind == SegmentKind::ClockwiseArc ? "cw arc"
                                                : "ccw arc")
      << " (" << s.from.x << ", " << s.from.y << ") -> (" << s.to.x << ", " << s.to.y << ")";
  if (IsArc(s)) {
    out << " about (" << s.centre.x << ", " << s.centre.y << ") r " << s.radius;
  }
  return out.str();
}

::testing::AssertionResult SameSegment(const Segment& actual, const Segment& expected) {
  // Centre and radius are compared only when the expected segment is an arc; a line's values for
  // them play no part.
  const bool same = actual.kind == expected.kind && Near(actual.from, expected.from) &&
                    Near(actual.to, expected.to) &&
                    (!IsArc(expected) || (Near(actual.centre, expected.centre) &&
                                          std::abs(actual.radius - expected.radius) <= kTolerance));
  if (same) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << Describe(actual) << " is not " << Describe(expected);
}

void ExpectSameStrokes(const std::vector<Stroke>& actual, const std::vector<Stroke>& expected) {
  // ASSERT inside a void helper returns from the helper only; the calling test keeps running.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("stroke " + std::to_string(i + 1));
    ASSERT_EQ(actual[i].segments.size(), expected[i].segments.size());
    for (std::size_t j = 0; j < expected[i].segments.size(); ++j) {
      EXPECT_TRUE(SameSegment(actual[i].segments[j], expected[i].segments[j]))
          << "segment " << j + 1;
    }
  }
}

void ExpectSameRapids(const std::vector<Travel>& actual, const std::vector<Travel>& expected) {
  // Only the ends of each travel are compared, not its third field.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(Near(actual[i].from, expected[i].from) && Near(actual[i].to, expected[i].to))
        << "rapid " << i + 1;
  }
}

class EveryOrientation : public ::testing::TestWithParam<int> {
 protected:
  [[nodiscard]] const Axes& axes() const {
    // at() throws for a parameter outside 1 to 8 rather than reading past the table.
    return kAxes.at(static_cast<std::size_t>(GetParam() - 1));
  }
};

TEST_P(EveryOrientation, DrawsTwelveThirtyFourWhereTheMachineCutsIt) {
  const PlatePreview preview = Preview(GetParam());
  EXPECT_EQ(preview.plate_number, "1234");
  // Four quarter heights of 0.031 make the 0.124 digit height.
  EXPECT_EQ(preview.digit_height, "0.124");
  const Expected expected = MachineCut("1234", axes());
  ASSERT_EQ(expected.strokes.size(), 4U);  // one pen-down per digit
  EXPECT_EQ(preview.drawing.plunges, 4);
  ExpectSameStrokes(preview.drawing.strokes, expected.strokes);
  ExpectSameRapids(preview.drawing.rapids, expected.rapids);
  for (const Stroke& stroke : preview.drawing.strokes) {
    // The depth is positive because Entries sets Z direction Plus; the Z-minus test below expects
    // −0.002.
    EXPECT_NEAR(stroke.depth, 0.002, kTolerance);
  }
}

TEST_P(EveryOrientation, CentresTheNumberOnTheOriginReadingInTheOrientationsDirection) {
  const PlatePreview preview = Preview(GetParam());
  // Each digit's stroke lies in its cell, the cells following one another in the
  // reading direction, centred at -6, -2, +2 and +6 Q along it.
  double previous = -1e9;
  double first_cell = 0.0;
  double last_cell = 0.0;
  for (std::size_t i = 0; i < preview.drawing.strokes.size(); ++i) {
    Box box;
    for (const Segment& segment : preview.drawing.strokes[i].segments) {
      box.Add(BoundsOf(segment));
    }
    const Vec2 middle{(box.min_x + box.max_x) / 2.0, (box.min_y + box.max_y) / 2.0};
    const double along = Dot(middle, axes().along);
    const double cell =
        std::round(along / (4.0 * kQ) - 0.5) + 0.5;  // digit centres are at half-integers
    EXPECT_GT(along, previous) << "digit " << i + 1
                               << " does not follow the one before in the reading direction";
    previous = along;
    (i == 0 ? first_cell : last_cell) = cell;
    for (const Point2 corner : {Point2{box.min_x, box.min_y}, Point2{box.max_x, box.max_y}}) {
      // The text is 4Q tall and centred on the reading axis, so no corner may lie more than 2Q off
      // it. Each glyph is 2Q wide, so a corner lies within Q of its cell centre along the reading
      // direction.
      EXPECT_LE(std::abs(Dot({corner.x, corner.y}, axes().up)), 2.0 * kQ + kTolerance);
      EXPECT_LE(std::abs(Dot({corner.x, corner.y}, axes().along) - cell * 4.0 * kQ),
                kQ + kTolerance);
    }
  }
  EXPECT_EQ(first_cell, -1.5);
  EXPECT_EQ(last_cell, 1.5);
  // The whole cut: the 1 starts at the near edge of the first cell (-7 Q), the 4
  // ends at the far edge of the last (+7 Q), symmetric about the origin.
  const Box& all = preview.drawing.engraved;
  // Dotting the box's size with |along| picks the width or the height, whichever runs along the
  // reading direction.
  const double extent_along = Dot({all.max_x - all.min_x, all.max_y - all.min_y},
                                  {std::abs(axes().along.x), std::abs(axes().along.y)});
  EXPECT_NEAR(extent_along, 14.0 * kQ, kTolerance);
  // min + max along the reading axis is zero exactly when the cut is centred on the origin in that
  // direction.
  EXPECT_NEAR(Dot({all.min_x + all.max_x, all.min_y + all.max_y}, axes().along), 0.0, kTolerance);
}

// Range(1, 9) yields orientations 1 through 8; the end is excluded.
INSTANTIATE_TEST_SUITE_P(Orientations, EveryOrientation, ::testing::Range(1, 9),
                         [](const auto& row) { return "Orientation" + std::to_string(row.param); });

// The mirror image across a machine axis.
Point2 Reflect(Point2 p, bool across_x_axis) {
  return across_x_axis ? Point2{p.x, -p.y} : Point2{-p.x, p.y};
}

// A reflection reverses the turning sense, so clockwise and counter-clockwise arcs swap kinds
// while lines keep theirs.
Segment Reflect(const Segment& s, bool across_x_axis) {
  Segment r = s;
  r.from = Reflect(s.from, across_x_axis);
  r.to = Reflect(s.to, across_x_axis);
  r.centre = Reflect(s.centre, across_x_axis);
  if (s.kind == SegmentKind::ClockwiseArc) {
    r.kind = SegmentKind::CounterClockwiseArc;
  } else if (s.kind == SegmentKind::CounterClockwiseArc) {
    r.kind = SegmentKind::ClockwiseArc;
  }
  return r;
}

struct MirrorCase {
  int mirrored;
  int proper;
  // true maps (x, y) to (x, −y); false maps it to (−x, y).
  bool across_x_axis;  // y -> -y; else x -> -x
};

void PrintTo(const MirrorCase& c, std::ostream* out) {
  *out << "orientation " << c.mirrored << " against " << c.proper
       << (c.across_x_axis ? " across X" : " across Y");
}

class MirroredOrientation : public ::testing::TestWithParam<MirrorCase> {};

// Each pair shares "up", and their reading directions are opposite along one machine axis. For
// example, orientations 1 and 2 both have up +X and read along +Y and −Y, so y → −y turns one into
// the other.
TEST_P(MirroredOrientation, DrawsTheExactMirrorImageOfItsProperTwin) {
  const PlatePreview mirrored = Preview(GetParam().mirrored);
  const PlatePreview proper = Preview(GetParam().proper);
  std::vector<Stroke> reflected = proper.drawing.strokes;
  for (Stroke& stroke : reflected) {
    for (Segment& segment : stroke.segments) {
      segment = Reflect(segment, GetParam().across_x_axis);
    }
  }
  ExpectSameStrokes(mirrored.drawing.strokes, reflected);
  std::vector<Travel> rapids = proper.drawing.rapids;
  for (Travel& rapid : rapids) {
    rapid.from = Reflect(rapid.from, GetParam().across_x_axis);
    rapid.to = Reflect(rapid.to, GetParam().across_x_axis);
  }
  ExpectSameRapids(mirrored.drawing.rapids, rapids);
  // The engraved box must keep its size under the reflection.
  EXPECT_NEAR(mirrored.drawing.engraved.Width(), proper.drawing.engraved.Width(), kTolerance);
  EXPECT_NEAR(mirrored.drawing.engraved.Height(), proper.drawing.engraved.Height(), kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Pairs, MirroredOrientation,
                         ::testing::Values(MirrorCase{1, 2, true}, MirrorCase{4, 3, true},
                                           MirrorCase{6, 5, false}, MirrorCase{7, 8, false}),
                         [](const auto& row) {
                           return "Orientation" + std::to_string(row.param.mirrored) +
                                  "MirrorsOrientation" + std::to_string(row.param.proper);
                         });

// Swapping the arc codes must leave everything except the arcs exactly as it was.
TEST_P(EveryOrientation, SwappingTheArcCodesChangesTheArcsAndNothingElse) {
  const PlatePreview as_is = Preview(GetParam(), false);
  const PlatePreview swapped = Preview(GetParam(), true);
  EXPECT_EQ(swapped.plate_number, as_is.plate_number);
  EXPECT_EQ(swapped.digit_height, as_is.digit_height);
  EXPECT_EQ(swapped.drawing.plunges, as_is.drawing.plunges);
  ExpectSameRapids(swapped.drawing.rapids, as_is.drawing.rapids);
  ASSERT_EQ(swapped.drawing.strokes.size(), as_is.drawing.strokes.size());
  int arcs = 0;
  for (std::size_t i = 0; i < as_is.drawing.strokes.size(); ++i) {
    const std::vector<Segment>& before = as_is.drawing.strokes[i].segments;
    const std::vector<Segment>& after = swapped.drawing.strokes[i].segments;
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t j = 0; j < before.size(); ++j) {
      SCOPED_TRACE("stroke " + std::to_string(i + 1) + " segment " + std::to_string(j + 1));
      if (!IsArc(before[j])) {
        EXPECT_TRUE(SameSegment(after[j], before[j]));
        continue;
      }
      ++arcs;
      // The same ends and radius, turning the other way about the centre mirrored
      // across the chord: the other quarter circle through the same ends.
      Segment other = before[j];
      other.kind = before[j].kind == SegmentKind::ClockwiseArc ? SegmentKind::CounterClockwiseArc
                                                               : SegmentKind::ClockwiseArc;
      // The other quarter circle through the same ends has its centre reflected through the
      // chord's midpoint. For example, an arc from (1,0) to (0,1) about (0,0) gets the centre
      // (1,1).
      other.centre = {before[j].from.x + before[j].to.x - before[j].centre.x,
                      before[j].from.y + before[j].to.y - before[j].centre.y};
      EXPECT_TRUE(SameSegment(after[j], other));
      // The expected centre differs from the old one only when the centre is off the chord, which
      // holds for a quarter turn; this keeps an unchanged drawing from passing.
      EXPECT_FALSE(Near(after[j].centre, before[j].centre));
    }
  }
  EXPECT_EQ(arcs, 10);  // four in the 2, six in the 3
}

// The plates run 0998, 0999, 1000, so plate 3 is "1000". A text height of .25 gives Q =
// RoundHalfEven(.0625, 3) = .062, so the digit height is 4 × .062 = 0.248.
TEST(PlatePreview, DrawsTheChosenPlateOfTheJobExactlyAsTheWholeProgramCutsIt) {
  JobSettings entries = Entries(6, false, "0998", "5");
  entries.text_height = ".25";
  entries.depth = ".005";
  entries.safe_z = ".100";
  entries.feed_rate = "7";
  const PreviewOutcome outcome = PreviewPlate(entries, 3);
  ASSERT_TRUE(outcome.preview) << outcome.reason;
  EXPECT_EQ(outcome.plate_count, 5);
  EXPECT_EQ(outcome.preview->plate, 3);
  EXPECT_EQ(outcome.preview->plate_number, "1000");
  EXPECT_EQ(outcome.preview->digit_height, "0.248");

  std::ostringstream program;
  WriteProgram(program, std::get<PreparedJob>(PrepareJob(entries)));
  // The expected drawing comes from the whole program as written and read back; path.plates[2] is
  // the third plate.
  const toolpath::Toolpath path = toolpath::ReadToolpath(program.str());
  ASSERT_EQ(path.plates.size(), 5U);
  const PlateDrawing expected = DrawPlate(path.plates[2], +1);
  ExpectSameStrokes(outcome.preview->drawing.strokes, expected.strokes);
  ExpectSameRapids(outcome.preview->drawing.rapids, expected.rapids);
  EXPECT_EQ(outcome.preview->drawing.strokes.size(), 4U);
}

// An asked plate outside 1..count is moved to the nearest end: 99 becomes plate 3, "9", and 0
// becomes plate 1, "7".
TEST(PlatePreview, BringsThePlateIntoTheJob) {
  // Plates 7, 8 and 9.
  const JobSettings entries = Entries(2, false, "7", "3");
  struct PlateCase {
    const char* name;
    int asked;
    int shown;
    const char* number;
  };
  for (const PlateCase& c : {PlateCase{"past the last plate", 99, 3, "9"},
                             PlateCase{"before the first plate", 0, 1, "7"}}) {
    SCOPED_TRACE(c.name);
    const PreviewOutcome outcome = PreviewPlate(entries, c.asked);
    ASSERT_TRUE(outcome.preview) << outcome.reason;
    EXPECT_EQ(outcome.preview->plate, c.shown);
    EXPECT_EQ(outcome.preview->plate_number, c.number);
  }
}

// As START: a height below the smallest is refused, never drawn raised.
TEST(PlatePreview, RefusesAHeightBelowTheSmallestAsStartDoes) {
  JobSettings entries = Entries(2, false);
  // .01 lies below the smallest height, .04 is accepted, and the resulting width equals the
  // height.
  entries.text_height = ".01";
  const PreviewOutcome outcome = PreviewPlate(entries, 1);
  EXPECT_FALSE(outcome.preview);
  EXPECT_EQ(outcome.reason, NoDrawingReason::Because(JobProblem::TextHeightTooSmall));
  entries.text_height = ".04";
  const PreviewOutcome smallest = PreviewPlate(entries, 1);
  ASSERT_TRUE(smallest.preview) << smallest.reason;
  EXPECT_NEAR(smallest.preview->drawing.engraved.Width(), 0.04,
              kTolerance);  // orientation 2: up is +X
}

// Z minus changes only the sign of the depth: the in-plane strokes and the plunge count stay the
// same.
TEST(PlatePreview, ZMinusIntoTheWorkDrawsTheSameCut) {
  JobSettings entries = Entries(5, false);
  const PlatePreview plus = PreviewPlate(entries, 1).preview.value();
  ApplyZDirection(entries, ZDirection::Minus);
  const PlatePreview minus = PreviewPlate(entries, 1).preview.value();
  ExpectSameStrokes(minus.drawing.strokes, plus.drawing.strokes);
  EXPECT_EQ(minus.drawing.plunges, 4);
  EXPECT_NEAR(minus.drawing.strokes.at(0).depth, -0.002, kTolerance);
}

// One row of entries, given as text, with the reason the preview must give for refusing it.
struct ReasonCase {
  const char* name;
  const char* start;
  const char* count;
  const char* height;
  const char* depth;
  NoDrawingReason reason;
};

void PrintTo(const ReasonCase& c, std::ostream* out) { *out << c.name; }

class NoDrawingFor : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(NoDrawingFor, TheseEntriesGiveTheReason) {
  // Only these four entries vary; everything else comes from orientation 2's defaults.
  JobSettings entries = Entries(2, false, GetParam().start, GetParam().count);
  entries.text_height = GetParam().height;
  entries.depth = GetParam().depth;
  const PreviewOutcome outcome = PreviewPlate(entries, 1);
  EXPECT_FALSE(outcome.preview.has_value());
  EXPECT_EQ(outcome.reason, GetParam().reason);
}

// NotReady rows cover entries that are empty or fail to parse, such as "." for a height and a
// comma as the decimal mark. JobProblem rows cover values past the job limits, and a count of 0 is
// the separate NoPlates case.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoDrawingFor,
    ::testing::Values(ReasonCase{"NoStartingNumber", "", "10", ".124", ".002",
                                 NoDrawingReason::Because(NotReady::StartingNumberMissing)},
                      ReasonCase{"LetterInStartingNumber", "12a", "10", ".124", ".002",
                                 NoDrawingReason::Because(NotReady::StartingNumberInvalid)},
                      ReasonCase{"NoCount", "1", "", ".124", ".002",
                                 NoDrawingReason::Because(NotReady::CountMissing)},
                      ReasonCase{"HeightOnlyAPoint", "1", "10", ".", ".002",
                                 NoDrawingReason::Because(NotReady::HeightMissing)},
                      ReasonCase{"HeightWithAComma", "1", "10", "0,1", ".002",
                                 NoDrawingReason::Because(NotReady::HeightInvalid)},
                      ReasonCase{"NoDepth", "1", "10", ".124", "",
                                 NoDrawingReason::Because(NotReady::DepthMissing)},
                      ReasonCase{"CountTooLarge", "1", "32767", ".124", ".002",
                                 NoDrawingReason::Because(JobProblem::PlateCountTooLarge)},
                      ReasonCase{"LastPlateTooLong", "999999999999999", "2", ".124", ".002",
                                 NoDrawingReason::Because(JobProblem::PlateNumberTooLong)},
                      ReasonCase{"HeightTooLarge", "1", "1", "9000000000000000", ".002",
                                 NoDrawingReason::Because(JobProblem::TextHeightTooLarge)},
                      ReasonCase{"NoPlates", "1", "0", ".124", ".002",
                                 NoDrawingReason::Of(NoDrawing::NoPlates)}),
    [](const auto& row) { return std::string(row.param.name); });

// Checks that an arc's bounds include the extreme points it passes, not just its two ends.
TEST(PlateDrawing, AnArcsBoundsReachWhereItCrossesTheAxesThroughItsCentre) {
  // A half turn from (2, 1) to (0, 1) about (1, 1), radius 1, either way round.
  struct ArcCase {
    const char* name;
    SegmentKind kind;
    double min_y;
    double max_y;
    double sweep;
  };
  // acos(−1) is π, the sweep of a half turn; counter-clockwise is positive and clockwise negative.
  const double half_turn = std::acos(-1.0);
  for (const ArcCase& c :
       {ArcCase{"counter-clockwise, over the top", SegmentKind::CounterClockwiseArc, 1.0, 2.0,
                half_turn},
        ArcCase{"clockwise, under the bottom", SegmentKind::ClockwiseArc, 0.0, 1.0, -half_turn}}) {
    SCOPED_TRACE(c.name);
    Segment arc;
    arc.kind = c.kind;
    arc.centre = {1.0, 1.0};
    arc.radius = 1.0;
    arc.from = {2.0, 1.0};
    arc.to = {0.0, 1.0};
    const Box box = BoundsOf(arc);
    EXPECT_DOUBLE_EQ(box.min_x, 0.0);
    EXPECT_DOUBLE_EQ(box.max_x, 2.0);
    EXPECT_DOUBLE_EQ(box.min_y, c.min_y);
    // Counter-clockwise from (2,1), the arc passes (1,2), raising max_y to 2; clockwise, it passes
    // (1,0), lowering min_y to 0.
    EXPECT_DOUBLE_EQ(box.max_y, c.max_y);
    EXPECT_NEAR(SweepAngle(arc), c.sweep, kTolerance);
  }
}

}  // namespace

// Found by GoogleTest beside the type it prints.
void PrintTo(const PlateCaption& c, std::ostream* out) {
  *out << "plate " << c.plate << " of " << c.plate_count << ": " << c.plate_number << ", "
       << c.width << " x " << c.height << ", digit height " << c.digit_height << ", " << c.digits
       << " digits, profile " << static_cast<int>(c.controller);
}

namespace {

// Orientation 5 reads along +X, so the width is 22Q = 22 × .031 = 0.682. Plate 3 of start 0998 is
// 1000, padded to six digits as "001000".
TEST(PlatePreview, CaptionGivesThePlateItsSizeTheDigitHeightAndTheProfileAsValues) {
  JobSettings entries = Entries(5, false, "0998", "5");
  entries.digits = 6;
  entries.controller = ControllerProfile::LinuxCnc;
  const PreviewOutcome outcome = PreviewPlate(entries, 3);
  ASSERT_TRUE(outcome.preview) << outcome.reason;
  const PlateCaption caption = CaptionOf(*outcome.preview);
  // Six digits along X: 6 x 4 Q less 2 Q = 22 Q wide, one text height tall.
  EXPECT_EQ(caption, (PlateCaption{3, 5, "001000", "0.682", "0.124", "0.124", 6,
                                   ControllerProfile::LinuxCnc, entries.zdirection}));
}

// The same number typed in millimetres: the program is read back in millimetres
// (G21), the cut is the inch one's 25.4 times within the thousandth that Q is
// rounded to, and the caption says the unit, the spindle and the load position.
TEST(PlatePreview, MillimetreJobIsDrawnAndCaptionedInMillimetres) {
  // The inch job on the Grbl profile is the reference the millimetre drawing is scaled against.
  JobSettings inch = Entries(5, false, "0998", "5");
  inch.controller = ControllerProfile::Grbl;
  const PreviewOutcome inch_outcome = PreviewPlate(inch, 3);
  ASSERT_TRUE(inch_outcome.preview) << inch_outcome.reason;

  JobSettings mm = inch;
  ApplyUnits(mm, Units::Millimetre);
  mm.text_height = "3.15";  // .124 in is 3.1496 mm
  mm.spindle_rpm = "12000";
  mm.park_x = "-100";
  mm.park_y = "60";
  mm.park_z = "25";
  // 3.15 / 4 = .7875 rounds half-even to .788, and 4 × .788 gives the caption's 3.152.
  const PreviewOutcome outcome = PreviewPlate(mm, 3);
  ASSERT_TRUE(outcome.preview) << outcome.reason;
  const PlateCaption caption = CaptionOf(*outcome.preview);
  EXPECT_EQ(caption.units, Units::Millimetre);
  EXPECT_EQ(caption.digit_height, "3.152");  // 4 x RoundHalfEven(3.15 / 4, 3)
  EXPECT_EQ(caption.spindle_rpm, "12000");
  EXPECT_EQ(caption.dwell_seconds, kDefaultDwell);
  EXPECT_EQ(caption.park_x + "," + caption.park_y + "," + caption.park_z, "-100,60,25");
  const Box& inches = inch_outcome.preview->drawing.engraved;
  const Box& millimetres = outcome.preview->drawing.engraved;
  // Q is 0.031 in (0.7874 mm) against 0.788 mm: the widest extent here is 22 Q.
  EXPECT_NEAR(millimetres.Width(), inches.Width() * 25.4, 22 * 0.0006 + 1e-9);
  EXPECT_NEAR(millimetres.Height(), inches.Height() * 25.4, 4 * 0.0006 + 1e-9);
}

// Plate 2 of start 905 is 906. Both profiles must draw the default profile's strokes; rapids are
// not compared here.
TEST(PlatePreview, DrawsTheChosenProfilesOwnProgramAsTheStandardOneCuts) {
  JobSettings entries = Entries(7, false, "905", "2");
  const PreviewOutcome standard = PreviewPlate(entries, 2);
  ASSERT_TRUE(standard.preview) << standard.reason;
  for (const ControllerProfile profile : {ControllerProfile::LinuxCnc, ControllerProfile::Grbl}) {
    entries.controller = profile;
    const PreviewOutcome outcome = PreviewPlate(entries, 2);
    ASSERT_TRUE(outcome.preview) << outcome.reason;
    EXPECT_EQ(outcome.preview->controller, profile);
    ExpectSameStrokes(outcome.preview->drawing.strokes, standard.preview->drawing.strokes);
  }
}

}  // namespace
}  // namespace serial_engraver::preview
