// A job cut in the machine's work offsets, read back from its golden file with
// the offsets set apart on the machine: each part is cut at X0 Y0 of its own
// offset, in the order of the list, a load at a time; the tool crosses from one
// offset to the next at the top of its Z travel; the program ends in the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "toolpath/Toolpath.h"

namespace serial_engraver::toolpath {
namespace {

std::string GoldenProgram(const std::string& name) {
  std::ifstream in(std::string(SERIAL_ENGRAVER_GOLDEN_DIR) + "/" + name + "/expected.gc",
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A run of moves made in one offset.
struct OffsetRun {
  WorkOffset offset = WorkOffset::G54;
  std::vector<Move> moves;
};

std::vector<OffsetRun> RunsOf(const Plate& load) {
  std::vector<OffsetRun> runs;
  for (const Move& move : load.moves) {
    if (runs.empty() || runs.back().offset != move.offset) {
      runs.push_back({move.offset, {}});
    }
    runs.back().moves.push_back(move);
  }
  return runs;
}

// The offsets of the file's job: --offsets G54,G55,G59.1 on a machine whose Z
// travel tops out 3 in above G54's zero.
struct OffsetMachine {
  Point3 machine_zero{0, 0, 3};
  WorkOffsets offsets;
  OffsetMachine() {
    offsets.zeros[static_cast<std::size_t>(WorkOffset::G55)] = {4, 0, 0.25};
    offsets.zeros[static_cast<std::size_t>(WorkOffset::G59_1)] = {-2.5, 6, -0.5};
  }
};

TEST(OffsetJob, CutsEachPartAtTheZeroOfItsOwnOffsetALoadAtATime) {
  const OffsetMachine machine;
  const Toolpath path =
      ReadToolpath(GoldenProgram("linuxcnc-offsets"), machine.machine_zero, machine.offsets);
  ASSERT_EQ(path.plates.size(), 2u);
  const std::vector<std::vector<WorkOffset>> loads{
      {WorkOffset::G54, WorkOffset::G55, WorkOffset::G59_1}, {WorkOffset::G54, WorkOffset::G55}};
  // Two characters 0.124 in high reading along Y: within 0.062 (2 Q) of the
  // part's centre across, and 0.093 (3 Q) along.
  constexpr double kHalfAcross = 0.062;
  constexpr double kHalfAlong = 0.093;
  for (std::size_t load = 0; load < loads.size(); ++load) {
    std::vector<OffsetRun> cutting;
    for (const OffsetRun& run : RunsOf(path.plates[load])) {
      const bool cuts = std::any_of(run.moves.begin(), run.moves.end(),
                                    [](const Move& move) { return move.kind != MoveKind::Rapid; });
      if (cuts) {
        cutting.push_back(run);
      }
    }
    ASSERT_EQ(cutting.size(), loads[load].size()) << "load " << load + 1;
    for (std::size_t part = 0; part < cutting.size(); ++part) {
      EXPECT_EQ(cutting[part].offset, loads[load][part]) << "load " << load + 1;
      for (const Move& move : cutting[part].moves) {
        if (move.kind == MoveKind::Rapid) {
          continue;
        }
        EXPECT_LE(std::abs(move.to.x), kHalfAcross + 1e-9) << "line " << move.line;
        EXPECT_LE(std::abs(move.to.y), kHalfAlong + 1e-9) << "line " << move.line;
        EXPECT_NEAR(move.to.z, -0.002, 1e-9) << "line " << move.line;
      }
    }
  }
  EXPECT_EQ(path.end_offset, WorkOffset::G54);
}

TEST(OffsetJob, CrossesFromOneOffsetToTheNextAtTheTopOfZTravel) {
  const OffsetMachine machine;
  const Toolpath path =
      ReadToolpath(GoldenProgram("linuxcnc-offsets"), machine.machine_zero, machine.offsets);
  int crossings = 0;
  for (const Plate& load : path.plates) {
    const std::vector<OffsetRun> runs = RunsOf(load);
    for (std::size_t i = 1; i < runs.size(); ++i) {
      const Move& first = runs[i].moves.front();
      const Point3& zero = machine.offsets.ZeroOf(runs[i].offset);
      // Machine zero's Z in the new offset's coordinates.
      EXPECT_NEAR(first.from.z, machine.machine_zero.z - zero.z, 1e-9) << "line " << first.line;
      EXPECT_NEAR(first.to.z, first.from.z, 1e-9) << "line " << first.line;
      ++crossings;
    }
  }
  EXPECT_EQ(crossings, 3);  // G54 to G55 to G59.1, then G54 to G55
}

}  // namespace
}  // namespace serial_engraver::toolpath
