// Characters that cut in several pen-downs, laid out for the machine, spelled as
// program lines, read back by the toolpath reader and drawn by the preview, in every
// orientation and both Z directions: each pen-down is one plunge and one drawn
// stroke, the tool crosses the plate only at the safe height, cuts only at the
// depth and inside the character's cell, and comes back to the centre at the safe
// height.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>

#include "generator/CharacterGlyphs.h"
#include "generator/JobLayout.h"
#include "generator/JobOptions.h"
#include "generator/JobSettings.h"
#include "generator/MoveText.h"
#include "generator/PrepareJob.h"
#include "preview/PlateDrawing.h"
#include "toolpath/Toolpath.h"

namespace serial_engraver::preview {
namespace {

// The default job: text height .124 (Q .031), depth .002, safe distance .050.
constexpr double kQ = 0.031;
constexpr double kDepth = 0.002;
constexpr double kSafe = 0.050;
constexpr double kTolerance = 1e-9;

struct StrokesCase {
  int orientation;
  ZDirection z;
};

class GlyphStrokes : public testing::TestWithParam<StrokesCase> {
 protected:
  [[nodiscard]] PreparedJob Job() const {
    JobSettings settings;
    settings.starting_number = "1";
    settings.plate_count = "1";
    ApplyOrientation(settings, GetParam().orientation);
    ApplyZDirection(settings, GetParam().z);
    return std::get<PreparedJob>(PrepareJob(settings));
  }
  [[nodiscard]] int IntoWork() const { return GetParam().z == ZDirection::Plus ? +1 : -1; }
};

// The moves of one character cut from X0 Y0 at the safe height: those after the
// program's only stop.
toolpath::Plate CutOneCharacter(const PreparedJob& job, char c) {
  const JobLayout layout = LayOutJob(job);
  std::string program = SafePositionLines(job, layout, "\n", " F" + job.feed_rate);
  program += "G90 M0\n";
  for (const serial_engraver::Stroke& stroke : LayOutGlyph(job, GlyphOf(c))) {
    program += StrokeLine(stroke, job, PlungeMotion::Rapid) + "\n";
  }
  program += "G90 M30\n";
  const toolpath::Toolpath path = toolpath::ReadToolpath(program);
  return path.after_last_stop;
}

int PenDowns(char c) {
  int plunges = 0;
  for (const GlyphStep& step : GlyphOf(c).steps) {
    plunges += step.kind == GlyphStepKind::Plunge ? 1 : 0;
  }
  return plunges;
}

TEST_P(GlyphStrokes, EveryPenDownIsOnePlungeAndOneDrawnStroke) {
  const PreparedJob job = Job();
  for (const char c : kGlyphCharacters) {
    SCOPED_TRACE(std::string("character '") + c + "'");
    const PlateDrawing drawing = DrawPlate(CutOneCharacter(job, c), IntoWork());
    EXPECT_EQ(drawing.plunges, PenDowns(c));
    EXPECT_EQ(static_cast<int>(drawing.strokes.size()), PenDowns(c));
  }
}

TEST_P(GlyphStrokes, CrossesThePlateOnlyAtTheSafeHeightAndCutsOnlyAtTheDepth) {
  const PreparedJob job = Job();
  const double safe = -IntoWork() * kSafe;
  const double depth = IntoWork() * kDepth;
  for (const char c : kGlyphCharacters) {
    SCOPED_TRACE(std::string("character '") + c + "'");
    const toolpath::Plate plate = CutOneCharacter(job, c);
    for (const toolpath::Move& move : plate.moves) {
      const bool across = move.from.x != move.to.x || move.from.y != move.to.y;
      if (!across) {
        continue;
      }
      const double z = move.kind == toolpath::MoveKind::Rapid ? safe : depth;
      EXPECT_NEAR(move.from.z, z, kTolerance) << "line " << move.line;
      EXPECT_NEAR(move.to.z, z, kTolerance) << "line " << move.line;
    }
    EXPECT_NEAR(plate.end.x, 0.0, kTolerance);
    EXPECT_NEAR(plate.end.y, 0.0, kTolerance);
    EXPECT_NEAR(plate.end.z, safe, kTolerance);
  }
}

// The cell is Q either side of the centre along the reading direction and 2 Q either
// side up: on the machine, 1 Q by 2 Q about X0 Y0 in one axis order or the other.
TEST_P(GlyphStrokes, CutsInsideTheCharactersCell) {
  const PreparedJob job = Job();
  const bool up_is_x = job.orientation.up.axis == MachineAxis::X;
  const double half_x = (up_is_x ? 2.0 : 1.0) * kQ + kTolerance;
  const double half_y = (up_is_x ? 1.0 : 2.0) * kQ + kTolerance;
  for (const char c : kGlyphCharacters) {
    SCOPED_TRACE(std::string("character '") + c + "'");
    const Box box = DrawPlate(CutOneCharacter(job, c), IntoWork()).engraved;
    if (box.Empty()) {
      continue;  // the space
    }
    EXPECT_GE(box.min_x, -half_x);
    EXPECT_LE(box.max_x, half_x);
    EXPECT_GE(box.min_y, -half_y);
    EXPECT_LE(box.max_y, half_y);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Orientations, GlyphStrokes,
    testing::Values(StrokesCase{1, ZDirection::Plus}, StrokesCase{2, ZDirection::Plus},
                    StrokesCase{3, ZDirection::Plus}, StrokesCase{4, ZDirection::Plus},
                    StrokesCase{5, ZDirection::Plus}, StrokesCase{6, ZDirection::Plus},
                    StrokesCase{7, ZDirection::Plus}, StrokesCase{8, ZDirection::Plus},
                    StrokesCase{2, ZDirection::Minus}, StrokesCase{7, ZDirection::Minus}),
    [](const auto& row) {
      return "Orientation" + std::to_string(row.param.orientation) +
             (row.param.z == ZDirection::Plus ? "ZPlus" : "ZMinus");
    });

}  // namespace
}  // namespace serial_engraver::preview
