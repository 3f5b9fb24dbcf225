// The LinuxCNC and GRBL programs run through a real controller's interpreter:
// LinuxCNC's rs274, which prints the canonical machine calls a program makes.
// For every orientation and Z direction the file must run without an error, in
// the job's unit (G20 or G21), and the moves it reports must equal the moves our reader takes from the
// same file and the moves of the standard file (whose move into the work is a
// rapid where the new profiles feed). This checks the reader against a real
// interpreter too. rs274 is part of the test set-up: without it the test fails.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "generator/JobOptions.h"
#include "generator/PrepareJob.h"
#include "generator/ProgramWriter.h"
#include "toolpath/Toolpath.h"

namespace serial_engraver::toolpath {
namespace {

namespace fs = std::filesystem;

// rs274 prints four decimals.
constexpr double kTolerance = 0.0001;

// One motion call of the interpreter, or one move of our reader, in the same terms.
struct CanonMove {
  MoveKind kind = MoveKind::Rapid;
  Point3 to;
  std::optional<Point3> centre;  // arcs: X and Y of the centre
};

struct InterpreterRun {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

// Runs "rs274 -g" on the program in a scratch folder of its own, with no input.
// The folder is its home too: rs274 keeps its tool table in $HOME/.tool.mmap, which
// runs side by side would otherwise share and break.
InterpreterRun RunInterpreter(const std::string& program) {
  std::string pattern = (fs::temp_directory_path() / "serial-engraver-rs274.XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    return {};
  }
  const fs::path scratch = pattern;
  std::ofstream(scratch / "job.ngc", std::ios::binary) << program;
  const std::string command = "cd " + Quoted(scratch.string()) +
                              " && HOME=" + Quoted(scratch.string()) + " " +
                              Quoted(SERIAL_ENGRAVER_RS274) + " -g job.ngc </dev/null >out 2>err";
  const int raw = std::system(("sh -c " + Quoted(command)).c_str());
  InterpreterRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = ReadWhole(scratch / "out");
  run.err = ReadWhole(scratch / "err");
  fs::remove_all(scratch);
  return run;
}

// The numbers between the parentheses of "NAME(1.0000, 2.0000, ...)".
std::vector<double> Arguments(const std::string& line) {
  std::vector<double> values;
  std::string inside = line.substr(line.find('(') + 1);
  inside = inside.substr(0, inside.rfind(')'));
  std::istringstream in(inside);
  for (std::string item; std::getline(in, item, ',');) {
    values.push_back(std::stod(item));
  }
  return values;
}

struct Canon {
  std::vector<CanonMove> moves;
  std::vector<std::string> messages;
  int stops = 0;
  std::vector<Point3> stop_positions;  // where the last move before each stop ended
  int stops_with_spindle_running = 0;
  int spindle_starts = 0;
  int feeds_without_spindle = 0;  // cutting moves made while the spindle stood
  bool ended = false;
  bool inches = false;       // length units were inches when the first move was made
  bool millimetres = false;  // length units were millimetres when the first move was made
};

Canon ReadCanon(const std::string& out) {
  Canon canon;
  std::istringstream lines(out);
  bool inches_now = false;
  bool millimetres_now = false;
  bool spindle = false;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t call = line.find("N..... ");
    if (call == std::string::npos) {
      continue;
    }
    const std::string text = line.substr(call + 7);
    const bool is_move = text.starts_with("STRAIGHT_") || text.starts_with("ARC_FEED(");
    if (is_move && canon.moves.empty()) {
      canon.inches = inches_now;
      canon.millimetres = millimetres_now;
    }
    if (text.starts_with("USE_LENGTH_UNITS(")) {
      inches_now = text.find("CANON_UNITS_INCHES") != std::string::npos;
      millimetres_now = text.find("CANON_UNITS_MM") != std::string::npos;
    } else if (text.starts_with("STRAIGHT_TRAVERSE(") || text.starts_with("STRAIGHT_FEED(")) {
      const std::vector<double> a = Arguments(text);
      canon.moves.push_back(
          {text.starts_with("STRAIGHT_TRAVERSE(") ? MoveKind::Rapid : MoveKind::Feed,
           {a.at(0), a.at(1), a.at(2)},
           std::nullopt});
    }
    if ((text.starts_with("STRAIGHT_FEED(") || text.starts_with("ARC_FEED(")) && !spindle) {
      ++canon.feeds_without_spindle;
    }
    if (text.starts_with("ARC_FEED(")) {
      // first end, second end, first centre, second centre, turn, end on the third axis
      const std::vector<double> a = Arguments(text);
      canon.moves.push_back({a.at(4) < 0 ? MoveKind::ClockwiseArc : MoveKind::CounterClockwiseArc,
                             {a.at(0), a.at(1), a.at(5)},
                             Point3{a.at(2), a.at(3), 0.0}});
    } else if (text.starts_with("MESSAGE(\"")) {
      std::string message = text.substr(9, text.rfind("\")") - 9);
      message.erase(0, message.find_first_not_of(' '));
      canon.messages.push_back(message);
    } else if (text.starts_with("START_SPINDLE_CLOCKWISE(")) {
      spindle = true;
      ++canon.spindle_starts;
    } else if (text.starts_with("STOP_SPINDLE_TURNING(")) {
      spindle = false;
    } else if (text.starts_with("PROGRAM_STOP(")) {
      ++canon.stops;
      canon.stop_positions.push_back(canon.moves.empty() ? Point3{} : canon.moves.back().to);
      canon.stops_with_spindle_running += spindle ? 1 : 0;
    } else if (text.starts_with("PROGRAM_END(")) {
      canon.ended = true;
    }
  }
  return canon;
}

std::vector<CanonMove> ReaderMoves(const Toolpath& path) {
  std::vector<CanonMove> moves;
  const auto add = [&](const Plate& part) {
    for (const Move& move : part.moves) {
      moves.push_back({move.kind, move.to, move.centre});
    }
  };
  add(path.before_first_stop);
  for (const Plate& plate : path.plates) {
    add(plate);
  }
  add(path.after_last_stop);
  return moves;
}

bool Near(double a, double b) { return std::abs(a - b) <= kTolerance + 1e-9; }

// Empty when the two lists are the same moves; otherwise the first difference.
// With plunge_may_differ, a straight move in Z alone may be a rapid in one list
// and a feed in the other.
std::string Difference(const std::vector<CanonMove>& expected, const std::vector<CanonMove>& actual,
                       bool plunge_may_differ) {
  if (expected.size() != actual.size()) {
    return std::to_string(expected.size()) + " moves expected, " + std::to_string(actual.size()) +
           " made";
  }
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const CanonMove& e = expected[i];
    const CanonMove& a = actual[i];
    const std::string where = "move " + std::to_string(i + 1) + ": ";
    bool same_kind = e.kind == a.kind;
    if (!same_kind && plunge_may_differ && i > 0) {
      const Point3& from = expected[i - 1].to;
      const bool z_only = Near(from.x, e.to.x) && Near(from.y, e.to.y) && !Near(from.z, e.to.z);
      const bool straight =
          e.kind != MoveKind::ClockwiseArc && e.kind != MoveKind::CounterClockwiseArc &&
          a.kind != MoveKind::ClockwiseArc && a.kind != MoveKind::CounterClockwiseArc;
      same_kind = z_only && straight;
    }
    if (!same_kind) {
      return where + "another kind of move";
    }
    if (!Near(e.to.x, a.to.x) || !Near(e.to.y, a.to.y) || !Near(e.to.z, a.to.z)) {
      std::ostringstream text;
      text << where << "ends at " << a.to.x << ", " << a.to.y << ", " << a.to.z << " instead of "
           << e.to.x << ", " << e.to.y << ", " << e.to.z;
      return text.str();
    }
    if (e.centre.has_value() != a.centre.has_value() ||
        (e.centre && (!Near(e.centre->x, a.centre->x) || !Near(e.centre->y, a.centre->y)))) {
      return where + "another arc centre";
    }
  }
  return {};
}

// The moves that cut, in order, without the travel that leads to them: what every
// profile must agree on whatever way it brings the tool over X0 Y0.
// A plunge is a rapid in the standard file and a feed in the others: only moves
// that cut over X and Y count.
std::vector<CanonMove> Cuts(const std::vector<CanonMove>& moves) {
  std::vector<CanonMove> cuts;
  Point3 at{};
  for (const CanonMove& move : moves) {
    const bool over_xy = std::abs(move.to.x - at.x) > 1e-9 || std::abs(move.to.y - at.y) > 1e-9;
    if (move.kind != MoveKind::Rapid && over_xy) {
      cuts.push_back(move);
    }
    at = move.to;
  }
  return cuts;
}

struct InterpreterCase {
  ControllerProfile profile;
  int orientation;
  ZDirection z;
  bool spindle = false;
  bool park = false;
  Units units = Units::Inch;
};

// The entries of a job in one unit that differ from the other unit's, as typed and
// as values: the text height, depth and safe Z, and the load position of the rows
// with one. The millimetre job is the inch job converted: the height and the load
// position exactly (a quarter height of 0.025 in is 0.635 mm), the depth and the
// safe Z to the nearest item of the millimetre lists.
struct UnitEntries {
  const char* height;
  const char* depth;
  const char* safe_z;
  const char* park_x;
  const char* park_y;
  const char* park_z;
  double depth_value;
  double safe_z_value;
  Point3 park;
};

constexpr UnitEntries kInchEntries{".1", ".005", ".100", "-2.5", "3", ".75",
                                   0.005, 0.100, {-2.5, 3.0, 0.75}};
constexpr UnitEntries kMillimetreEntries{"2.54", "0.13", "2.5", "-63.5", "76.2", "19.05",
                                         0.13, 2.5, {-63.5, 76.2, 19.05}};

const UnitEntries& EntriesIn(Units units) {
  return units == Units::Millimetre ? kMillimetreEntries : kInchEntries;
}

std::string CaseName(const InterpreterCase& c) {
  return std::string(NameOf(c.profile)) + "Orientation" + std::to_string(c.orientation) +
         (c.z == ZDirection::Plus ? "PlusZ" : "MinusZ") + (c.spindle ? "Spindle" : "") +
         (c.park ? "Park" : "") + (c.units == Units::Millimetre ? "Millimetres" : "");
}

void PrintTo(const InterpreterCase& c, std::ostream* out) { *out << CaseName(c); }

std::string Program(const InterpreterCase& c, ControllerProfile profile) {
  JobSettings entries;
  entries.starting_number = "1234567889";  // every digit, and a carry into the next plate
  entries.plate_count = "2";
  const UnitEntries& typed = EntriesIn(c.units);
  ApplyUnits(entries, c.units);
  entries.text_height = typed.height;
  entries.depth = typed.depth;
  entries.safe_z = typed.safe_z;
  ApplyOrientation(entries, c.orientation);
  ApplyZDirection(entries, c.z);
  entries.controller = profile;
  if (c.spindle) {
    entries.spindle_rpm = "12000";
    entries.dwell_seconds = "1.5";
  }
  if (c.park) {
    entries.park_x = typed.park_x;
    entries.park_y = typed.park_y;
    entries.park_z = typed.park_z;
  }
  std::ostringstream out;
  WriteProgram(out, std::get<PreparedJob>(PrepareJob(entries)));
  return out.str();
}

class Interpreter : public testing::TestWithParam<InterpreterCase> {};

TEST_P(Interpreter, RunsTheFileInItsUnitWithTheMovesOurReaderAndTheStandardFileMake) {
  const InterpreterCase& c = GetParam();
  const std::string program = Program(c, c.profile);
  const InterpreterRun run = RunInterpreter(program);
  ASSERT_EQ(run.status, 0) << "rs274 (" << SERIAL_ENGRAVER_RS274
                           << ") failed or is missing; it comes with "
                           << "Debian's linuxcnc-uspace, which scripts/setup installs.\n"
                           << run.err;
  ASSERT_EQ(run.err.find("rror"), std::string::npos) << run.err;
  const Canon canon = ReadCanon(run.out);
  if (c.units == Units::Millimetre) {
    EXPECT_TRUE(canon.millimetres) << "the first move was not made in millimetres";
  } else {
    EXPECT_TRUE(canon.inches) << "the first move was not made in inches";
  }
  const UnitEntries& typed = EntriesIn(c.units);
  const double kDepth = typed.depth_value;
  const double kSafeZ = typed.safe_z_value;
  const double kParkX = typed.park.x;
  const double kParkY = typed.park.y;
  const double kParkZ = typed.park.z;
  EXPECT_TRUE(canon.ended);
  EXPECT_EQ(canon.stops, 3);  // before the first plate and after each of the two
  EXPECT_EQ(canon.stops_with_spindle_running, 0);
  if (c.spindle) {
    EXPECT_EQ(canon.spindle_starts, 2);  // before each plate
    EXPECT_EQ(canon.feeds_without_spindle, 0);
  }

  // No rapid ends in the work: the tool goes in at the feed rate.
  const double into_work = c.z == ZDirection::Plus ? +1.0 : -1.0;
  for (std::size_t i = 0; i < canon.moves.size(); ++i) {
    if (canon.moves[i].kind == MoveKind::Rapid) {
      EXPECT_LE(canon.moves[i].to.z * into_work, kTolerance)
          << "rapid " << i + 1 << " ends in the work";
    }
  }

  // Nothing goes deeper than the depth.
  for (std::size_t i = 0; i < canon.moves.size(); ++i) {
    EXPECT_LE(canon.moves[i].to.z * into_work, kDepth + kTolerance)
        << "move " << i + 1 << " goes below the depth";
  }

  // Z before XY: from the unknown position at the start, the first move is up to the
  // clearance height (the load position's, else the safe Z) alone. No rapid moves over
  // X or Y below the safe Z, and none to or from the load position below its height.
  const double clearance = c.park ? kParkZ : kSafeZ;
  const auto at_park = [&](const Point3& p) {
    return c.park && Near(p.x, kParkX) && Near(p.y, kParkY);
  };
  ASSERT_FALSE(canon.moves.empty());
  EXPECT_EQ(canon.moves.front().kind, MoveKind::Rapid);
  EXPECT_TRUE(Near(canon.moves.front().to.z * into_work, -clearance));
  for (std::size_t i = 1; i < canon.moves.size(); ++i) {
    const CanonMove& from = canon.moves[i - 1];
    const CanonMove& move = canon.moves[i];
    const bool over_xy = !Near(from.to.x, move.to.x) || !Near(from.to.y, move.to.y);
    if (move.kind == MoveKind::Rapid && over_xy) {
      const double least = at_park(from.to) || at_park(move.to) ? clearance : kSafeZ;
      EXPECT_TRUE(from.to.z * into_work <= -least + kTolerance && Near(move.to.z, from.to.z))
          << "rapid " << i + 1 << " moves over X or Y below the clearance height";
    }
  }

  // At every stop the tool waits at the load position, or over X0 Y0 at the safe Z.
  ASSERT_EQ(canon.stop_positions.size(), 3U);
  for (std::size_t i = 0; i < canon.stop_positions.size(); ++i) {
    const Point3& at = canon.stop_positions[i];
    const Point3 expected = c.park ? Point3{kParkX, kParkY, -kParkZ * into_work}
                                   : Point3{0.0, 0.0, -kSafeZ * into_work};
    EXPECT_TRUE(Near(at.x, expected.x) && Near(at.y, expected.y) && Near(at.z, expected.z))
        << "stop " << i + 1 << " at " << at.x << ", " << at.y << ", " << at.z;
  }

  const Toolpath ours = ReadToolpath(program);
  EXPECT_EQ(Difference(ReaderMoves(ours), canon.moves, false), "");
  // The cuts are the standard file's, which goes to X0 Y0 and Z in one rapid.
  const Toolpath standard = ReadToolpath(Program(c, ControllerProfile::Standard));
  EXPECT_EQ(Difference(Cuts(ReaderMoves(standard)), Cuts(canon.moves), false), "");

  if (c.profile == ControllerProfile::LinuxCnc) {
    std::vector<std::string> messages;
    for (const Message& message : ours.messages) {
      messages.push_back(message.text);
    }
    EXPECT_EQ(canon.messages, messages);
    EXPECT_EQ(canon.messages, (std::vector<std::string>{
                                  "Load plate 1 of 2: 1234567889, then press cycle start",
                                  "Load plate 2 of 2: 1234567890, then press cycle start",
                                  "Job done: unload plate 2 of 2, then press cycle start to end"}));
  }
}

std::vector<InterpreterCase> AllCases() {
  std::vector<InterpreterCase> cases;
  for (const ControllerProfile profile : {ControllerProfile::LinuxCnc, ControllerProfile::Grbl}) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
      for (const ZDirection z : {ZDirection::Plus, ZDirection::Minus}) {
        cases.push_back({profile, orientation, z});
      }
    }
    for (const ZDirection z : {ZDirection::Plus, ZDirection::Minus}) {
      cases.push_back({profile, 2, z, true});
      cases.push_back({profile, 2, z, false, true});
      cases.push_back({profile, 7, z, true, true});
    }
    // Millimetres with and without the spindle and the load position.
    for (const bool spindle : {false, true}) {
      for (const bool park : {false, true}) {
        cases.push_back({profile, 2, ZDirection::Minus, spindle, park, Units::Millimetre});
      }
    }
    cases.push_back({profile, 7, ZDirection::Plus, true, true, Units::Millimetre});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Profiles, Interpreter, testing::ValuesIn(AllCases()),
                         [](const auto& row) { return CaseName(row.param); });

// The same job typed in millimetres cuts the inch job's strokes 25.4 times as
// large, as the interpreter runs both: over X and Y to the four decimals rs274
// prints (times 25.4 for the inch figures), in Z within half a step of the
// millimetre depth list (0.13 mm for .005 in, 0.127 mm).
class InchesAndMillimetres : public testing::TestWithParam<ControllerProfile> {};

TEST_P(InchesAndMillimetres, CutTheSameStrokesScaledBy25Point4) {
  constexpr double kPerInch = 25.4;
  constexpr double kPlanar = (kTolerance / 2.0) * kPerInch + kTolerance / 2.0;
  constexpr double kDepthRounding = 0.005;
  std::vector<std::vector<CanonMove>> cuts;
  for (const Units units : {Units::Inch, Units::Millimetre}) {
    const InterpreterRun run =
        RunInterpreter(Program({GetParam(), 5, ZDirection::Minus, false, false, units}, GetParam()));
    ASSERT_EQ(run.status, 0) << run.err;
    cuts.push_back(Cuts(ReadCanon(run.out).moves));
  }
  const std::vector<CanonMove>& inch = cuts[0];
  const std::vector<CanonMove>& mm = cuts[1];
  ASSERT_EQ(inch.size(), mm.size());
  ASSERT_FALSE(inch.empty());
  for (std::size_t i = 0; i < inch.size(); ++i) {
    const std::string where = "cut " + std::to_string(i + 1);
    EXPECT_EQ(inch[i].kind, mm[i].kind) << where;
    EXPECT_NEAR(mm[i].to.x, inch[i].to.x * kPerInch, kPlanar) << where;
    EXPECT_NEAR(mm[i].to.y, inch[i].to.y * kPerInch, kPlanar) << where;
    EXPECT_NEAR(mm[i].to.z, inch[i].to.z * kPerInch, kDepthRounding + kPlanar) << where;
    ASSERT_EQ(inch[i].centre.has_value(), mm[i].centre.has_value()) << where;
    if (inch[i].centre) {
      EXPECT_NEAR(mm[i].centre->x, inch[i].centre->x * kPerInch, kPlanar) << where;
      EXPECT_NEAR(mm[i].centre->y, inch[i].centre->y * kPerInch, kPlanar) << where;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Profiles, InchesAndMillimetres,
                         testing::Values(ControllerProfile::LinuxCnc, ControllerProfile::Grbl),
                         [](const auto& row) { return std::string(NameOf(row.param)); });

// The interpreter itself refuses what the standard file does, so a passing run
// above means something.
TEST(InterpreterItself, RefusesTheStandardFilesSubProgramCalls) {
  JobSettings entries;
  entries.starting_number = "1";
  entries.plate_count = "1";
  std::ostringstream out;
  WriteProgram(out, std::get<PreparedJob>(PrepareJob(entries)));
  const InterpreterRun run = RunInterpreter(out.str());
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("M98"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace serial_engraver::toolpath
