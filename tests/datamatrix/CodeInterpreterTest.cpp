// The LinuxCNC and GRBL programs with a code through LinuxCNC's own interpreter,
// rs274 (the standard profile has M98 calls, which rs274 lacks: its dots are read
// by the toolpath reader in the scan test). The program runs without an error;
// every dot is a plunge in Z alone to exactly the dots' depth, at the place the
// toolpath reader finds; nothing goes deeper; the tool moves over X and Y at
// rapid only at the safe height or above, and never rapids into the work.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MilledCode.h"

namespace serial_engraver::testing {
namespace {

namespace fs = std::filesystem;

// rs274 prints four decimals.
constexpr double kTolerance = 0.0001;

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct InterpreterRun {
  int status = -1;
  std::string out;
  std::string err;
};

// "rs274 -g" on the program in a scratch folder that is its home too (its tool
// table lives there), after a work offset that puts machine Z0, the top of Z
// travel, 3 in above the work.
InterpreterRun Interpret(const std::string& program) {
  std::string pattern = (fs::temp_directory_path() / "serial-engraver-code.XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    return {};
  }
  const fs::path scratch = pattern;
  std::ofstream(scratch / "job.ngc", std::ios::binary) << "G20\nG10 L2 P1 Z-3\n" << program;
  const std::string command = "cd '" + scratch.string() + "' && HOME='" + scratch.string() +
                              "' " SERIAL_ENGRAVER_RS274 " -g job.ngc </dev/null >out 2>err";
  const int raw = std::system(command.c_str());
  InterpreterRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = ReadWhole(scratch / "out");
  run.err = ReadWhole(scratch / "err");
  fs::remove_all(scratch);
  return run;
}

struct Straight {
  bool rapid = false;
  toolpath::Point3 from;
  toolpath::Point3 to;
};

std::vector<Straight> StraightMoves(const std::string& out) {
  std::vector<Straight> moves;
  std::istringstream lines(out);
  toolpath::Point3 at;
  for (std::string line; std::getline(lines, line);) {
    const bool rapid = line.find("STRAIGHT_TRAVERSE(") != std::string::npos;
    const bool feed = line.find("STRAIGHT_FEED(") != std::string::npos;
    const bool arc = line.find("ARC_FEED(") != std::string::npos;
    if (!rapid && !feed && !arc) {
      continue;
    }
    std::istringstream values(line.substr(line.find('(') + 1));
    std::vector<double> a;
    for (std::string item; std::getline(values, item, ',');) {
      a.push_back(std::stod(item));
    }
    const toolpath::Point3 to = arc ? toolpath::Point3{a.at(0), a.at(1), a.at(5)}
                                    : toolpath::Point3{a.at(0), a.at(1), a.at(2)};
    moves.push_back({rapid, at, to});
    at = to;
  }
  return moves;
}

struct InterpreterRow {
  ControllerProfile profile;
  int orientation;
  CodeTool tool;
  bool grid = false;  // five parts on a 2x2 grid: two loads
};

// Every dot the toolpath reader finds, part after part in the order cut.
std::vector<MilledDot> DotsInOrder(const toolpath::Toolpath& path, const PreparedJob& job) {
  std::vector<MilledDot> dots;
  for (int part = 1; part <= job.plate_count; ++part) {
    const PartPlace place = job.fixture.PlaceOf(part);
    auto by_slot = DotsBySlot(path.plates.at(static_cast<std::size_t>(place.load - 1)), job.fixture);
    for (const MilledDot& dot : by_slot[place.index]) {
      dots.push_back(dot);
    }
  }
  return dots;
}

class CodeThroughInterpreter : public ::testing::TestWithParam<InterpreterRow> {};

TEST_P(CodeThroughInterpreter, PlungesEachDotToItsDepthAndRapidsOnlyAtTheSafeHeight) {
  const InterpreterRow& row = GetParam();
  JobSettings settings = CodeJob("1", "2", row.profile, row.orientation);
  settings.serial_format = "SN{N}";
  settings.digits = 4;
  settings.code.tool = row.tool;
  settings.code.flat_diameter = ".018";
  settings.depth = ".004";
  if (row.grid) {
    settings.plate_count = "5";
    settings.fixture.kind = FixtureKind::Grid;
    settings.fixture.columns = 2;
    settings.fixture.rows = 2;
    settings.fixture.pitch_x = "2.5";
    settings.fixture.pitch_y = "-2";
  }
  const PreparedJob job = PreparedWithCode(settings);
  const std::string program = CodeProgram(job);
  const InterpreterRun run = Interpret(program);
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.err.find("rror"), std::string::npos) << run.err;

  // -Z goes into the work in both profiles; the work's top is Z0.
  const double safe = 0.05;
  const double depth = job.code->depth;
  std::vector<toolpath::Point3> plunges;
  for (const Straight& move : StraightMoves(run.out)) {
    EXPECT_GE(move.to.z, -std::max(depth, 0.004) - kTolerance) << "deeper than any cut";
    const bool over_xy = std::abs(move.to.x - move.from.x) > kTolerance ||
                         std::abs(move.to.y - move.from.y) > kTolerance;
    if (move.rapid) {
      EXPECT_GE(move.to.z, -kTolerance) << "a rapid into the work";
      if (over_xy) {
        EXPECT_GE(move.from.z, safe - kTolerance) << "a rapid over X and Y below the safe height";
      }
    } else if (!over_xy && move.to.z < move.from.z &&
               std::abs(move.to.z + depth) <= kTolerance && row.tool != CodeTool::Flat) {
      plunges.push_back(move.to);
    }
  }

  // The toolpath reader finds the same dots in the file, each to the dots' depth.
  const toolpath::Toolpath path = toolpath::ReadToolpath(program);
  const std::vector<MilledDot> dots = DotsInOrder(path, job);
  ASSERT_FALSE(dots.empty());
  for (const MilledDot& dot : dots) {
    EXPECT_NEAR(dot.bottom, -depth, 1e-9);
    EXPECT_NEAR(dot.top, safe, 1e-9);
    EXPECT_EQ(dot.approach, toolpath::MoveKind::Rapid);
    EXPECT_NEAR(dot.approach_z, safe, 1e-9) << "the tool crossed to a dot below the safe height";
  }
  if (row.tool == CodeTool::Flat) {
    return;  // a flat mill's dots go to the text's depth: told apart by the reader only
  }
  ASSERT_EQ(plunges.size(), dots.size());
  for (std::size_t i = 0; i < dots.size(); ++i) {
    EXPECT_NEAR(plunges[i].x, dots[i].x, kTolerance) << "dot " << i;
    EXPECT_NEAR(plunges[i].y, dots[i].y, kTolerance) << "dot " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CodeThroughInterpreter,
    ::testing::Values(InterpreterRow{ControllerProfile::LinuxCnc, 2, CodeTool::V90},
                      InterpreterRow{ControllerProfile::LinuxCnc, 7, CodeTool::V60},
                      InterpreterRow{ControllerProfile::LinuxCnc, 4, CodeTool::Flat},
                      InterpreterRow{ControllerProfile::Grbl, 2, CodeTool::V90},
                      InterpreterRow{ControllerProfile::Grbl, 5, CodeTool::V60},
                      InterpreterRow{ControllerProfile::Grbl, 3, CodeTool::Flat},
                      InterpreterRow{ControllerProfile::LinuxCnc, 2, CodeTool::V90, true},
                      InterpreterRow{ControllerProfile::Grbl, 7, CodeTool::V60, true}),
    [](const ::testing::TestParamInfo<InterpreterRow>& row) {
      return std::string(NameOf(row.param.profile)) + "Orientation" +
             std::to_string(row.param.orientation) +
             (row.param.tool == CodeTool::V90   ? "V90"
              : row.param.tool == CodeTool::V60 ? "V60"
                                                : "Flat") +
             (row.param.grid ? "OnAGrid" : "");
    });

}  // namespace
}  // namespace serial_engraver::testing
