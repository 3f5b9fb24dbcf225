// The glyph table: every character keeps the rules of the glyph frame (it starts and
// ends at its centre out of the work, plunges and retracts in pairs, moves through
// the air only out of the work, cuts inside its cell in steps of the grid), which
// characters have a glyph, and that characters a reader could mix up differ in
// a whole stroke, measured on the cut itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "generator/CharacterGlyphs.h"

namespace serial_engraver {
namespace {

// A point of the glyph frame in quarter heights: x along, y up.
struct Point {
  double x = 0.0;
  double y = 0.0;
};

double Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// One cutting move, line or quarter circle.
struct Cut {
  GlyphStepKind kind = GlyphStepKind::Line;
  Point from;
  Point to;
};

// How a glyph's steps go, walked independently of the table's own checks.
struct Walk {
  std::vector<Cut> cuts;
  std::vector<std::string> faults;  // each broken rule, worded with its step
  int pen_downs = 0;
  Point end;
  bool ends_in_work = false;
};

bool IsGridLength(int quarters) {
  const int size = std::abs(quarters);
  return size == 0 || size == 1 || size == 2 || size == 4;
}

Walk WalkGlyph(char c) {
  Walk walk;
  Point at;
  bool in_work = false;
  int cuts_in_pen_down = 0;
  int index = 0;
  for (const GlyphStep& step : GlyphOf(c).steps) {
    const std::string where = "step " + std::to_string(index++) + ": ";
    const Point to{at.x + step.along, at.y + step.up};
    if (!IsGridLength(step.up) || !IsGridLength(step.along)) {
      walk.faults.push_back(where + "not a step of 0, 1, 2 or 4 quarter heights");
    }
    switch (step.kind) {
      case GlyphStepKind::Plunge:
      case GlyphStepKind::Retract: {
        const bool plunge = step.kind == GlyphStepKind::Plunge;
        if (step.up != 0 || step.along != 0) walk.faults.push_back(where + "moves across");
        if (in_work == plunge)
          walk.faults.push_back(where + (plunge ? "plunges twice" : "retracts twice"));
        if (!plunge && cuts_in_pen_down == 0)
          walk.faults.push_back(where + "retracts without a cut");
        in_work = plunge;
        cuts_in_pen_down = 0;
        walk.pen_downs += plunge ? 1 : 0;
        break;
      }
      case GlyphStepKind::Rapid:
        if (in_work) walk.faults.push_back(where + "rapid with the tool in the work");
        if (step.up == 0 && step.along == 0) walk.faults.push_back(where + "rapid to nowhere");
        break;
      case GlyphStepKind::Clockwise:
      case GlyphStepKind::CounterClockwise:
        if (std::abs(step.up) != 1 || std::abs(step.along) != 1) {
          walk.faults.push_back(where + "arc is not a quarter circle of radius Q");
        }
        [[fallthrough]];
      case GlyphStepKind::Line:
        if (!in_work) walk.faults.push_back(where + "cuts with the tool out of the work");
        if (step.up == 0 && step.along == 0) walk.faults.push_back(where + "cut to nowhere");
        walk.cuts.push_back(Cut{step.kind, at, to});
        ++cuts_in_pen_down;
        break;
    }
    at = to;
  }
  walk.end = at;
  walk.ends_in_work = in_work;
  return walk;
}

// The centre of a quarter-circle cut: a quarter turn about it, in the cut's sense,
// carries from onto to.
Point CentreOf(const Cut& cut) {
  const double dx = cut.to.x - cut.from.x;
  const double dy = cut.to.y - cut.from.y;
  const bool clockwise = cut.kind == GlyphStepKind::Clockwise;
  const double ax = clockwise ? -(dx + dy) / 2.0 : (dy - dx) / 2.0;  // from - centre
  const double ay = clockwise ? (dx - dy) / 2.0 : -(dx + dy) / 2.0;
  return {cut.from.x - ax, cut.from.y - ay};
}

// Points along a cut, each standing for `weight` quarter heights of it.
struct Sample {
  Point at;
  double weight = 0.0;
};

constexpr double kSampleSpacing = 0.01;  // in Q

std::vector<Sample> SamplesOf(const std::vector<Cut>& cuts) {
  std::vector<Sample> samples;
  for (const Cut& cut : cuts) {
    const bool arc = cut.kind != GlyphStepKind::Line;
    const double length = arc ? std::numbers::pi / 2.0 : Distance(cut.from, cut.to);
    const int pieces = static_cast<int>(std::ceil(length / kSampleSpacing));
    const Point centre = arc ? CentreOf(cut) : Point{};
    const double start = std::atan2(cut.from.y - centre.y, cut.from.x - centre.x);
    const double turn = cut.kind == GlyphStepKind::Clockwise ? -1.0 : 1.0;
    for (int i = 0; i < pieces; ++i) {
      const double t = (i + 0.5) / pieces;
      const Point at = arc ? Point{centre.x + std::cos(start + turn * t * std::numbers::pi / 2.0),
                                   centre.y + std::sin(start + turn * t * std::numbers::pi / 2.0)}
                           : Point{cut.from.x + t * (cut.to.x - cut.from.x),
                                   cut.from.y + t * (cut.to.y - cut.from.y)};
      samples.push_back(Sample{at, length / pieces});
    }
  }
  return samples;
}

double LengthOf(const std::vector<Sample>& samples) {
  double length = 0.0;
  for (const Sample& sample : samples) length += sample.weight;
  return length;
}

// The distance from a point to a cut: to the nearest point of the line, or of the
// quarter circle (radius 1 Q).
double DistanceTo(Point p, const Cut& cut) {
  if (cut.kind == GlyphStepKind::Line) {
    const double dx = cut.to.x - cut.from.x;
    const double dy = cut.to.y - cut.from.y;
    const double t = std::clamp(
        ((p.x - cut.from.x) * dx + (p.y - cut.from.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return Distance(p, Point{cut.from.x + t * dx, cut.from.y + t * dy});
  }
  const Point centre = CentreOf(cut);
  const double radial = Distance(p, centre);
  // How far the point's direction from the centre lies past the arc's start, in
  // the arc's sense of turning, within one turn.
  const double start = std::atan2(cut.from.y - centre.y, cut.from.x - centre.x);
  const double angle = std::atan2(p.y - centre.y, p.x - centre.x);
  double past = cut.kind == GlyphStepKind::CounterClockwise ? angle - start : start - angle;
  past = std::fmod(past + 4.0 * std::numbers::pi, 2.0 * std::numbers::pi);
  if (past <= std::numbers::pi / 2.0) {
    return std::abs(radial - 1.0);
  }
  return std::min(Distance(p, cut.from), Distance(p, cut.to));
}

// How much of the cut sampled in a lies farther than `apart` from every cut of b:
// the part a reader sees in a and misses in b.
double LengthApart(const std::vector<Sample>& a, const std::vector<Cut>& b, double apart) {
  double length = 0.0;
  for (const Sample& sample : a) {
    const bool near_b = std::any_of(
        b.begin(), b.end(), [&](const Cut& cut) { return DistanceTo(sample.at, cut) <= apart; });
    length += near_b ? 0.0 : sample.weight;
  }
  return length;
}

std::string Named(char c) { return c == ' ' ? std::string("space") : std::string(1, c); }

// --- Every character keeps the rules of the glyph frame -------------------------

class EveryCharacter : public testing::TestWithParam<char> {};

TEST_P(EveryCharacter, KeepsTheStepRulesPairsItsPlungesAndTravelsOnlyOutOfTheWork) {
  const Walk walk = WalkGlyph(GetParam());
  EXPECT_TRUE(walk.faults.empty()) << testing::PrintToString(walk.faults);
}

TEST_P(EveryCharacter, EndsAtItsCentreWithTheToolOutOfTheWork) {
  const Walk walk = WalkGlyph(GetParam());
  EXPECT_FALSE(walk.ends_in_work);
  EXPECT_EQ(walk.end.x, 0.0);
  EXPECT_EQ(walk.end.y, 0.0);
}

// Arcs included: every point of every cut, not only the ends of the steps.
TEST_P(EveryCharacter, CutsOnlyInsideItsCell) {
  for (const Sample& sample : SamplesOf(WalkGlyph(GetParam()).cuts)) {
    EXPECT_LE(std::abs(sample.at.x), 1.0 + 1e-9)
        << "(" << sample.at.y << ", " << sample.at.x << ")";
    EXPECT_LE(std::abs(sample.at.y), 2.0 + 1e-9)
        << "(" << sample.at.y << ", " << sample.at.x << ")";
  }
}

// The digits are one cut each, so a number's plunges are one per digit; every other
// character but the space cuts something, and the space nothing at all.
TEST_P(EveryCharacter, CutsAsOftenAsItsKindDoes) {
  const char c = GetParam();
  const Walk walk = WalkGlyph(c);
  if (c >= '0' && c <= '9') {
    EXPECT_EQ(walk.pen_downs, 1);
  } else if (c == ' ') {
    EXPECT_TRUE(GlyphOf(c).steps.empty());
  } else {
    EXPECT_GE(walk.pen_downs, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Glyphs, EveryCharacter,
                         testing::ValuesIn(kGlyphCharacters.begin(), kGlyphCharacters.end()),
                         [](const auto& row) {
                           switch (row.param) {
                             case '-':
                               return std::string("Hyphen");
                             case '/':
                               return std::string("Slash");
                             case '.':
                               return std::string("Dot");
                             case ' ':
                               return std::string("Space");
                             default:
                               return std::string(1, row.param);
                           }
                         });

// --- Which characters have a glyph ----------------------------------------------

TEST(GlyphTable, HasEveryDigitCapitalLetterAndMark) {
  for (const char c : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-/. ")) {
    EXPECT_TRUE(HasGlyph(c)) << Named(c);
    EXPECT_NO_THROW(static_cast<void>(GlyphOf(c))) << Named(c);
  }
}

struct MissingCase {
  const char* name;
  char c;
};

class CharacterWithoutGlyph : public testing::TestWithParam<MissingCase> {};

TEST_P(CharacterWithoutGlyph, IsRefused) {
  const char c = GetParam().c;
  EXPECT_FALSE(HasGlyph(c));
  EXPECT_THROW(static_cast<void>(GlyphOf(c)), std::out_of_range);
}

INSTANTIATE_TEST_SUITE_P(Cases, CharacterWithoutGlyph,
                         testing::Values(MissingCase{"LowerCaseLetter", 'a'},
                                         MissingCase{"LowerCaseO", 'o'},
                                         MissingCase{"Underscore", '_'}, MissingCase{"Comma", ','},
                                         MissingCase{"Tab", '\t'},
                                         MissingCase{"NullCharacter", '\0'},
                                         // The digit's number, not the digit's character.
                                         MissingCase{"ControlCharacterFive", '\x05'},
                                         MissingCase{"ByteAboveAscii", static_cast<char>(0xC4)}),
                         [](const auto& row) { return std::string(row.param.name); });

// --- Characters a reader could mix up differ in a whole stroke --------------------

// Cut closer than this to the other glyph's cut counts as the same stroke: a quarter
// of Q, about the width of the engraving tool next to letters a few Q high.
constexpr double kSameStroke = 0.25;

struct PairCase {
  char a;
  char b;
};

class ConfusablePair : public testing::TestWithParam<PairCase> {};

// At least one Q (a quarter of the text height) of one glyph's cut lies clear of the
// other's, and, in at least one of the two, that is a tenth of its whole cut.
TEST_P(ConfusablePair, DifferInAWholeStroke) {
  const auto [a, b] = GetParam();
  const std::vector<Cut> cuts_a = WalkGlyph(a).cuts;
  const std::vector<Cut> cuts_b = WalkGlyph(b).cuts;
  const std::vector<Sample> cut_a = SamplesOf(cuts_a);
  const std::vector<Sample> cut_b = SamplesOf(cuts_b);
  const double only_a = LengthApart(cut_a, cuts_b, kSameStroke);
  const double only_b = LengthApart(cut_b, cuts_a, kSameStroke);
  const double share = std::max(only_a / LengthOf(cut_a), only_b / LengthOf(cut_b));
  EXPECT_GE(std::max(only_a, only_b), 1.0)
      << a << " alone: " << only_a << " Q, " << b << " alone: " << only_b << " Q";
  EXPECT_GE(share, 0.10) << a << " alone: " << only_a << " Q of " << LengthOf(cut_a) << ", " << b
                         << " alone: " << only_b << " Q of " << LengthOf(cut_b);
}

INSTANTIATE_TEST_SUITE_P(Pairs, ConfusablePair,
                         testing::Values(PairCase{'O', '0'}, PairCase{'I', '1'}, PairCase{'S', '5'},
                                         PairCase{'B', '8'}, PairCase{'Z', '2'}, PairCase{'Z', '7'},
                                         PairCase{'G', '6'}, PairCase{'D', '0'}, PairCase{'Q', 'O'},
                                         PairCase{'Q', '0'}, PairCase{'C', 'G'}, PairCase{'S', '3'},
                                         PairCase{'T', '7'}, PairCase{'U', 'O'}, PairCase{'E', 'F'},
                                         PairCase{'P', 'R'}, PairCase{'-', 'E'}),
                         [](const auto& row) {
                           const auto name = [](char c) {
                             return c == '-' ? std::string("Hyphen") : std::string(1, c);
                           };
                           return name(row.param.a) + "And" + name(row.param.b);
                         });

// No two characters are cut the same: a glyph copied into the wrong row of the
// table, or one drawn over another, shows here. Half a Q apart is less than the
// confusable pairs must keep: D and O, for one, differ only in D's two square
// corners, a quarter Q of each side of each corner.
TEST(GlyphTable, NoTwoCharactersAreCutAlike) {
  std::vector<std::vector<Cut>> cuts;
  std::vector<std::vector<Sample>> samples;
  for (const char c : kGlyphCharacters) {
    cuts.push_back(WalkGlyph(c).cuts);
    samples.push_back(SamplesOf(cuts.back()));
  }
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    for (std::size_t j = i + 1; j < cuts.size(); ++j) {
      const double apart = std::max(LengthApart(samples[i], cuts[j], kSameStroke),
                                    LengthApart(samples[j], cuts[i], kSameStroke));
      EXPECT_GE(apart, 0.5) << Named(kGlyphCharacters[i]) << " and " << Named(kGlyphCharacters[j]);
    }
  }
}

}  // namespace
}  // namespace serial_engraver
