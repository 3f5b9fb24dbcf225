// Reads whole generated jobs back and checks the engraving they would make, for
// every orientation, both Z directions and both arc-code settings: plates return
// to the origin at the safe height, digits end where they began, cuts stay at the
// depth and inside their digit's cell, numbers are centred, every orientation draws
// the same digits in its own frame, and swapping the arc codes reverses the arcs
// and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramBuilder.h"
#include "generator/JobOptions.h"
#include "generator/JobSettings.h"
#include "generator/PrepareJob.h"
#include "generator/ProgramWriter.h"
#include "toolpath/Toolpath.h"

namespace serial_engraver::toolpath {
namespace {

// The default job's dimensions: text height .124 gives the quarter height Q, the
// unit of the glyph geometry; a digit's cell is along -1..+1 and up -2..+2 Q about
// its centre, and digit centres are one text height (4 Q) apart.
constexpr double kQ = 0.031;
constexpr double kCellAlong = 1.0;
constexpr double kCellUp = 2.0;
constexpr double kDigitPitch = 4.0;
constexpr double kDepth = 0.002;
constexpr double kZsafe = 0.050;

struct Vec2 {
  double x = 0.0;
  double y = 0.0;
};

[[nodiscard]] double Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
[[nodiscard]] double Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Where each orientation puts a digit's "up" and its reading direction "along" on
// the machine, and whether, seen from +Z, its digits are mirror images.
struct OrientationAxes {
  int number;
  Vec2 up;
  Vec2 along;
  bool mirrored;
};

constexpr std::array<OrientationAxes, 8> kAxes{{
    {1, {+1, 0}, {0, +1}, true},
    {2, {+1, 0}, {0, -1}, false},
    {3, {-1, 0}, {0, +1}, false},
    {4, {-1, 0}, {0, -1}, true},
    {5, {0, +1}, {+1, 0}, false},
    {6, {0, +1}, {-1, 0}, true},
    {7, {0, -1}, {+1, 0}, true},
    {8, {0, -1}, {-1, 0}, false},
}};

const OrientationAxes& AxesOf(int orientation) {
  return kAxes.at(static_cast<std::size_t>(orientation - 1));
}

struct Job {
  const char* first;
  const char* count;
};

// All ten digits; a number gaining a digit from one plate to the next; a single digit.
constexpr Job kJobs[] = {{"1234567890", "3"}, {"998", "4"}, {"7", "1"}};

struct GeneratedCase {
  int orientation;
  ZDirection z;
  bool swapped;
};

std::string CaseName(const GeneratedCase& c) {
  return "Orientation" + std::to_string(c.orientation) +
         (c.z == ZDirection::Plus ? "PlusZIntoWork" : "MinusZIntoWork") +
         (c.swapped ? "ArcCodesSwapped" : "ArcCodesAsIs");
}

void PrintTo(const GeneratedCase& c, std::ostream* out) { *out << CaseName(c); }

Toolpath Generate(const GeneratedCase& c, const Job& job) {
  JobSettings settings;
  settings.starting_number = job.first;
  settings.plate_count = job.count;
  ApplyOrientation(settings, c.orientation);
  ApplyZDirection(settings, c.z);
  ApplyArcCodes(settings, c.swapped);
  std::ostringstream program;
  WriteProgram(program, std::get<PreparedJob>(PrepareJob(settings)));
  return ReadToolpath(program.str());
}

[[nodiscard]] double SafeZ(ZDirection z) { return z == ZDirection::Plus ? -kZsafe : kZsafe; }
[[nodiscard]] double DepthZ(ZDirection z) { return z == ZDirection::Plus ? kDepth : -kDepth; }

// A move that cuts: a feed move across the plane. The plunge, a feed move along Z
// alone, goes into the work but cuts nothing across it.
[[nodiscard]] bool IsCut(const Move& move) {
  return move.kind != MoveKind::Rapid &&
         (std::abs(move.to.x - move.from.x) > 1e-12 || std::abs(move.to.y - move.from.y) > 1e-12);
}

// The digit calls a plate makes, in order: the calls made by the main program.
std::vector<const Call*> DigitCalls(const Toolpath& path, const Plate& plate) {
  std::vector<const Call*> calls;
  int last = kMainProgram;
  for (const Move& move : plate.moves) {
    int call = move.call;
    while (call != kMainProgram &&
           path.calls[static_cast<std::size_t>(call)].parent != kMainProgram) {
      call = path.calls[static_cast<std::size_t>(call)].parent;
    }
    if (call != kMainProgram && call != last) {
      calls.push_back(&path.calls[static_cast<std::size_t>(call)]);
    }
    last = call;
  }
  return calls;
}

// The points of an arc farthest along +-X and +-Y, where the sweep reaches them,
// and its ends: what bounds the groove it cuts.
std::vector<Vec2> ArcBounds(const Move& arc) {
  const double two_pi = 2.0 * std::numbers::pi;
  const auto turn = [two_pi](double angle) {
    const double t = std::fmod(angle, two_pi);
    return t < 0.0 ? t + two_pi : t;
  };
  const Vec2 centre{arc.centre->x, arc.centre->y};
  const double a = std::atan2(arc.from.y - centre.y, arc.from.x - centre.x);
  const double b = std::atan2(arc.to.y - centre.y, arc.to.x - centre.x);
  const bool clockwise = arc.kind == MoveKind::ClockwiseArc;
  const double sweep = clockwise ? turn(a - b) : turn(b - a);
  std::vector<Vec2> points{{arc.from.x, arc.from.y}, {arc.to.x, arc.to.y}};
  for (int quarter = 0; quarter < 4; ++quarter) {
    const double angle = quarter * std::numbers::pi / 2.0;
    const double reached = clockwise ? turn(a - angle) : turn(angle - a);
    if (reached <= sweep + 1e-9 || reached >= two_pi - 1e-9) {
      points.push_back(
          {centre.x + arc.radius * std::cos(angle), centre.y + arc.radius * std::sin(angle)});
    }
  }
  return points;
}

// A digit's cut as seen in its own frame, in whole quarter heights about its centre.
struct GlyphCut {
  char kind;  // 'L' line, 'R' clockwise (right turn), 'C' counter-clockwise
  int from_up, from_along, to_up, to_along;
  int centre_up, centre_along;  // arcs only

  friend bool operator==(const GlyphCut&, const GlyphCut&) = default;
};

void PrintTo(const GlyphCut& cut, std::ostream* out) {
  *out << cut.kind << " (" << cut.from_up << "," << cut.from_along << ")->(" << cut.to_up << ","
       << cut.to_along << ")";
  if (cut.kind != 'L') {
    *out << " about (" << cut.centre_up << "," << cut.centre_along << ")";
  }
}

class GlyphFrame {
 public:
  GlyphFrame(const OrientationAxes& axes, const Point3& centre)
      : axes_(axes), centre_{centre.x, centre.y} {}

  [[nodiscard]] double Up(Vec2 p) const {
    return Dot({p.x - centre_.x, p.y - centre_.y}, axes_.up) / kQ;
  }
  [[nodiscard]] double Along(Vec2 p) const {
    return Dot({p.x - centre_.x, p.y - centre_.y}, axes_.along) / kQ;
  }

  // Glyph coordinates are whole quarter heights; anything else fails the test.
  [[nodiscard]] GlyphCut Cut(const Move& move) const {
    GlyphCut cut{'L',
                 Whole(Up(move.from)),
                 Whole(Along(move.from)),
                 Whole(Up(move.to)),
                 Whole(Along(move.to)),
                 0,
                 0};
    if (IsArc(move)) {
      // A mirrored frame turns the other way round.
      const bool clockwise = (move.kind == MoveKind::ClockwiseArc) != axes_.mirrored;
      cut.kind = clockwise ? 'R' : 'C';
      const Vec2 centre{move.centre->x, move.centre->y};
      cut.centre_up = Whole(Up(centre));
      cut.centre_along = Whole(Along(centre));
    }
    return cut;
  }

 private:
  static int Whole(double q) {
    EXPECT_NEAR(q, std::round(q), 1e-6) << "not on the quarter-height grid";
    return static_cast<int>(std::lround(q));
  }

  [[nodiscard]] double Up(const Point3& p) const { return Up(Vec2{p.x, p.y}); }
  [[nodiscard]] double Along(const Point3& p) const { return Along(Vec2{p.x, p.y}); }

  OrientationAxes axes_;
  Vec2 centre_;
};

// Every digit's cuts in its glyph frame, by digit; every call of the same digit
// must give the same cuts.
std::map<int, std::vector<GlyphCut>> GlyphShapes(const Toolpath& path,
                                                 const OrientationAxes& axes) {
  std::map<int, std::vector<GlyphCut>> shapes;
  std::map<int, std::vector<GlyphCut>> per_call;
  for (const Plate& plate : path.plates) {
    for (const Move& move : plate.moves) {
      if (IsCut(move) && move.call != kMainProgram) {
        const Call& call = path.calls[static_cast<std::size_t>(move.call)];
        per_call[move.call].push_back(GlyphFrame(axes, call.from).Cut(move));
      }
    }
  }
  for (const auto& [index, cuts] : per_call) {
    const int digit = path.calls[static_cast<std::size_t>(index)].program % 10;
    const auto [where, first] = shapes.try_emplace(digit, cuts);
    if (!first) {
      EXPECT_EQ(cuts, where->second) << "digit " << digit << " differs between calls";
    }
  }
  return shapes;
}

std::vector<GeneratedCase> AllCases() {
  std::vector<GeneratedCase> cases;
  for (int orientation = 1; orientation <= 8; ++orientation) {
    for (const ZDirection z : {ZDirection::Plus, ZDirection::Minus}) {
      for (const bool swapped : {false, true}) {
        cases.push_back({orientation, z, swapped});
      }
    }
  }
  return cases;
}

std::vector<GeneratedCase> CasesWithArcCodesAsIs() {
  std::vector<GeneratedCase> cases;
  for (const GeneratedCase& c : AllCases()) {
    if (!c.swapped) {
      cases.push_back(c);
    }
  }
  return cases;
}

class GeneratedJob : public ::testing::TestWithParam<GeneratedCase> {
 protected:
  const GeneratedCase& Case() const { return GetParam(); }
  const OrientationAxes& Axes() const { return AxesOf(GetParam().orientation); }
};

TEST_P(GeneratedJob, EngravesEachNumberInTurnAndEndsEveryPlateAtTheOriginAtTheSafeHeight) {
  const Point3 home{0, 0, SafeZ(Case().z)};
  for (const Job& job : kJobs) {
    SCOPED_TRACE(job.first);
    const Toolpath path = Generate(Case(), job);
    EXPECT_TRUE(Near(path.before_first_stop.end, home));
    ASSERT_EQ(path.plates.size(), std::stoul(job.count));
    for (std::size_t k = 0; k < path.plates.size(); ++k) {
      const Plate& plate = path.plates[k];
      EXPECT_TRUE(Near(plate.end, home)) << "plate " << k + 1;
      const std::string number = std::to_string(std::stoll(job.first) + static_cast<long long>(k));
      std::vector<int> expected;
      for (const char digit : number) {
        expected.push_back(Case().orientation * 10 + (digit - '0'));
      }
      std::vector<int> called;
      for (const Call* call : DigitCalls(path, plate)) {
        called.push_back(call->program);
      }
      EXPECT_EQ(called, expected) << "plate " << k + 1;
    }
    EXPECT_TRUE(path.after_last_stop.moves.empty());
  }
}

TEST_P(GeneratedJob, EveryDigitEndsWhereItBeganAtTheSafeHeight) {
  for (const Job& job : kJobs) {
    SCOPED_TRACE(job.first);
    const Toolpath path = Generate(Case(), job);
    for (const Call& call : path.calls) {
      ASSERT_TRUE(call.returned_to.has_value()) << "call on line " << call.line;
      EXPECT_TRUE(Near(*call.returned_to, call.from)) << "O" << call.program;
      EXPECT_NEAR(call.from.z, SafeZ(Case().z), kTolerance);
    }
  }
}

// The tool travels at the safe height, plunges and retracts straight along Z, and
// cuts only at the depth: never deeper, never on the way down.
TEST_P(GeneratedJob, CutsOnlyAtTheDepthAndTravelsOnlyAtTheSafeHeight) {
  const double safe = SafeZ(Case().z);
  const double depth = DepthZ(Case().z);
  const double into_work = Case().z == ZDirection::Plus ? 1.0 : -1.0;
  for (const Job& job : kJobs) {
    SCOPED_TRACE(job.first);
    const Toolpath path = Generate(Case(), job);
    double deepest = safe * into_work;  // measured into the work
    for (const Plate& plate : path.plates) {
      for (const Move& move : plate.moves) {
        SCOPED_TRACE("line " + std::to_string(move.line));
        deepest = std::max(deepest, move.to.z * into_work);
        const bool moves_in_plane = std::abs(move.to.x - move.from.x) > kTolerance ||
                                    std::abs(move.to.y - move.from.y) > kTolerance;
        if (IsCut(move)) {
          EXPECT_NEAR(move.from.z, depth, kTolerance);
          EXPECT_NEAR(move.to.z, depth, kTolerance);
        } else if (moves_in_plane) {
          EXPECT_NEAR(move.from.z, safe, kTolerance)
              << "rapid across the work below the safe height";
          EXPECT_NEAR(move.to.z, safe, kTolerance);
        }
      }
    }
    EXPECT_NEAR(deepest, depth * into_work, kTolerance);
  }
}

TEST_P(GeneratedJob, CutsStayInsideTheirDigitsCellArcsIncluded) {
  for (const Job& job : kJobs) {
    SCOPED_TRACE(job.first);
    const Toolpath path = Generate(Case(), job);
    for (const Plate& plate : path.plates) {
      for (const Move& move : plate.moves) {
        if (!IsCut(move)) {
          continue;
        }
        ASSERT_NE(move.call, kMainProgram) << "a cut outside any digit, line " << move.line;
        const GlyphFrame frame(Axes(), path.calls[static_cast<std::size_t>(move.call)].from);
        const std::vector<Vec2> bounds =
            IsArc(move) ? ArcBounds(move)
                        : std::vector<Vec2>{{move.from.x, move.from.y}, {move.to.x, move.to.y}};
        for (const Vec2 p : bounds) {
          EXPECT_LE(std::abs(frame.Along(p)), kCellAlong + 1e-6) << "line " << move.line;
          EXPECT_LE(std::abs(frame.Up(p)), kCellUp + 1e-6) << "line " << move.line;
        }
      }
    }
  }
}

// Digits follow one another in the reading direction, one text height apart,
// symmetric about X0 Y0, on the reading axis through the origin.
TEST_P(GeneratedJob, CentresEachNumberOnTheOriginAlongTheReadingDirection) {
  for (const Job& job : kJobs) {
    SCOPED_TRACE(job.first);
    const Toolpath path = Generate(Case(), job);
    for (const Plate& plate : path.plates) {
      const std::vector<const Call*> digits = DigitCalls(path, plate);
      ASSERT_FALSE(digits.empty());
      const std::size_t n = digits.size();
      for (std::size_t i = 0; i < n; ++i) {
        const Vec2 centre{digits[i]->from.x, digits[i]->from.y};
        const Vec2 mirror{digits[n - 1 - i]->from.x, digits[n - 1 - i]->from.y};
        EXPECT_NEAR(centre.x + mirror.x, 0.0, kTolerance) << "digit " << i;
        EXPECT_NEAR(centre.y + mirror.y, 0.0, kTolerance) << "digit " << i;
        EXPECT_NEAR(Dot(centre, Axes().up), 0.0, kTolerance) << "digit " << i;
        const double expected_along =
            (static_cast<double>(i) - static_cast<double>(n - 1) / 2.0) * kDigitPitch * kQ;
        EXPECT_NEAR(Dot(centre, Axes().along), expected_along, 1e-9) << "digit " << i;
      }
    }
  }
}

// The program itself shows the frame: the reading direction runs from one digit to
// the next, and the bar of the 7 lies at the top. Proper orientations put "up"
// a quarter turn counter-clockwise from "along" seen from +Z, as on a page.
TEST_P(GeneratedJob, LaysDigitsOutInTheOrientationsFrame) {
  const Toolpath path = Generate(Case(), kJobs[0]);
  const std::vector<const Call*> digits = DigitCalls(path, path.plates.at(0));
  ASSERT_EQ(digits.size(), 10U);
  const Vec2 step{digits[1]->from.x - digits[0]->from.x, digits[1]->from.y - digits[0]->from.y};
  const double length = std::hypot(step.x, step.y);
  const Vec2 along{step.x / length, step.y / length};
  EXPECT_NEAR(along.x, Axes().along.x, 1e-9);
  EXPECT_NEAR(along.y, Axes().along.y, 1e-9);

  // The 7's bar is its first cut: a straight line across the reading direction.
  const Call* seven = digits[6];
  ASSERT_EQ(seven->program % 10, 7);
  const Plate& plate = path.plates.at(0);
  const Move* bar = nullptr;
  for (const Move& move : plate.moves) {
    if (IsCut(move) && move.call >= 0 &&
        &path.calls[static_cast<std::size_t>(move.call)] == seven) {
      bar = &move;
      break;
    }
  }
  ASSERT_NE(bar, nullptr);
  const Vec2 offset{bar->from.x - seven->from.x, bar->from.y - seven->from.y};
  const Vec2 across{-along.y, along.x};  // a quarter turn counter-clockwise
  const double side = Dot(offset, across) > 0 ? 1.0 : -1.0;
  const Vec2 up{across.x * side, across.y * side};
  EXPECT_NEAR(up.x, Axes().up.x, 1e-9);
  EXPECT_NEAR(up.y, Axes().up.y, 1e-9);
  EXPECT_EQ(Cross(Axes().along, Axes().up) < 0, Axes().mirrored);
}

// Each digit drawn in its own frame (along to the right, up to the top) is the
// same in every orientation; mapped back to the frame, mirrored orientations turn
// their arcs the other way round on the machine.
TEST_P(GeneratedJob, DrawsTheSameDigitsInTheGlyphFrameAsOrientationTwo) {
  const GeneratedCase reference_case{2, Case().z, Case().swapped};
  const auto reference = GlyphShapes(Generate(reference_case, kJobs[0]), AxesOf(2));
  ASSERT_EQ(reference.size(), 10U);
  const auto shapes = GlyphShapes(Generate(Case(), kJobs[0]), Axes());
  for (const auto& [digit, cuts] : reference) {
    ASSERT_TRUE(shapes.contains(digit)) << digit;
    EXPECT_EQ(shapes.at(digit), cuts) << "digit " << digit;
  }
}

// Strokes that tell a digit from its mirror image, in the glyph frame
// (up, along in Q): they hold when the digits read normally.
struct Stroke {
  int digit;
  GlyphCut cut;
};

const Stroke kTellTaleStrokes[] = {
    {7, {'L', +2, -1, +2, +1, 0, 0}},  // the 7's bar, drawn left to right
    {7, {'L', +2, +1, -2, 0, 0, 0}},   // its stroke down from the bar's right end
    {1, {'L', +1, -1, +2, 0, 0, 0}},   // the 1's flag, on the left of the stem
    {4, {'L', +2, -1, 0, -1, 0, 0}},   // the 4's left upright
    {5, {'L', +2, +1, +2, -1, 0, 0}},  // the 5's top bar, drawn right to left
    {2, {'L', -2, -1, -2, +1, 0, 0}},  // the 2's base, drawn left to right
    {2, {'R', +1, -1, +2, 0, +1, 0}},  // the 2 sets off clockwise over the top
    {6, {'L', -1, -1, +1, -1, 0, 0}},  // the 6's stem rises on the left of its bowl
    {9, {'L', +1, +1, -1, +1, 0, 0}},  // the 9's stem falls on the right of its bowl
};

// With the arc codes as they are; swapping them reverses the arcs on purpose.
class ArcCodesAsIs : public ::testing::TestWithParam<GeneratedCase> {};

TEST_P(ArcCodesAsIs, DigitsReadNormallyInTheGlyphFrame) {
  const auto shapes = GlyphShapes(Generate(GetParam(), kJobs[0]), AxesOf(GetParam().orientation));
  for (const Stroke& stroke : kTellTaleStrokes) {
    ASSERT_TRUE(shapes.contains(stroke.digit));
    const std::vector<GlyphCut>& cuts = shapes.at(stroke.digit);
    EXPECT_NE(std::find(cuts.begin(), cuts.end(), stroke.cut), cuts.end())
        << "digit " << stroke.digit << " lacks " << ::testing::PrintToString(stroke.cut);
  }
}

INSTANTIATE_TEST_SUITE_P(AllSettings, GeneratedJob, ::testing::ValuesIn(AllCases()),
                         [](const auto& row) { return CaseName(row.param); });
INSTANTIATE_TEST_SUITE_P(AllSettings, ArcCodesAsIs, ::testing::ValuesIn(CasesWithArcCodesAsIs()),
                         [](const auto& row) { return CaseName(row.param); });

// Swapping the arc codes changes exactly the arcs: same moves in the same order to
// the same points, every arc turned the other way, so its centre is reflected
// across the chord.
class SwappedArcCodes : public ::testing::TestWithParam<GeneratedCase> {};

TEST_P(SwappedArcCodes, ReverseEveryArcAndChangeNothingElse) {
  GeneratedCase as_is = GetParam();
  as_is.swapped = false;
  GeneratedCase swapped = GetParam();
  swapped.swapped = true;
  for (const Job& job : kJobs) {
    SCOPED_TRACE(job.first);
    const Toolpath a = Generate(as_is, job);
    const Toolpath b = Generate(swapped, job);
    ASSERT_EQ(a.plates.size(), b.plates.size());
    ASSERT_EQ(a.calls.size(), b.calls.size());
    for (std::size_t k = 0; k < a.plates.size(); ++k) {
      const std::vector<Move>& ma = a.plates[k].moves;
      const std::vector<Move>& mb = b.plates[k].moves;
      ASSERT_EQ(ma.size(), mb.size());
      for (std::size_t i = 0; i < ma.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(ma[i].line));
        EXPECT_EQ(ma[i].line, mb[i].line);
        EXPECT_EQ(ma[i].from, mb[i].from);
        EXPECT_EQ(ma[i].to, mb[i].to);
        EXPECT_EQ(ma[i].call, mb[i].call);
        switch (ma[i].kind) {
          case MoveKind::Rapid:
          case MoveKind::Feed:
            EXPECT_EQ(mb[i].kind, ma[i].kind);
            break;
          case MoveKind::ClockwiseArc:
          case MoveKind::CounterClockwiseArc: {
            EXPECT_EQ(mb[i].kind, ma[i].kind == MoveKind::ClockwiseArc
                                      ? MoveKind::CounterClockwiseArc
                                      : MoveKind::ClockwiseArc);
            EXPECT_EQ(mb[i].radius, ma[i].radius);
            ASSERT_TRUE(ma[i].centre && mb[i].centre);
            const Point3 reflected{ma[i].from.x + ma[i].to.x - ma[i].centre->x,
                                   ma[i].from.y + ma[i].to.y - ma[i].centre->y, ma[i].centre->z};
            EXPECT_TRUE(Near(*mb[i].centre, reflected));
            break;
          }
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllSettings, SwappedArcCodes, ::testing::ValuesIn(CasesWithArcCodesAsIs()),
                         [](const auto& row) { return CaseName(row.param); });

}  // namespace
}  // namespace serial_engraver::toolpath
