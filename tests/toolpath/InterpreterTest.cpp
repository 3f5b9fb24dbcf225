// The programs of every profile run through a real controller's interpreter:
// LinuxCNC's rs274, which prints the canonical machine calls a program makes (the
// standard file with its M98 sub-programs written out where they are called, as
// rs274 has no M98). For every orientation and Z direction the file must run
// without an error, in the job's unit (G20 or G21), and the moves it reports must
// equal the moves our reader takes from the same file and the cuts of the standard
// file. This checks the reader against a real interpreter too. The machine has a
// work offset that puts the top of its Z travel (machine Z0) above the work, as
// on a homed machine. rs274 is part of the test set-up: without it the test fails.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <locale>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "generator/CharacterGlyphs.h"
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
  bool inches = false;           // the interpreter's length unit was inches
  bool after_stop = false;       // the first move of the program or after a stop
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
  bool stopped = true;  // no move yet since the start or the last stop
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
           std::nullopt, inches_now, stopped});
      stopped = false;
    }
    if ((text.starts_with("STRAIGHT_FEED(") || text.starts_with("ARC_FEED(")) && !spindle) {
      ++canon.feeds_without_spindle;
    }
    if (text.starts_with("ARC_FEED(")) {
      // first end, second end, first centre, second centre, turn, end on the third axis
      const std::vector<double> a = Arguments(text);
      canon.moves.push_back({a.at(4) < 0 ? MoveKind::ClockwiseArc : MoveKind::CounterClockwiseArc,
                             {a.at(0), a.at(1), a.at(5)},
                             Point3{a.at(2), a.at(3), 0.0}, inches_now, stopped});
      stopped = false;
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
      stopped = true;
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
      moves.push_back({move.kind, move.to, move.centre, false, false});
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
std::string Difference(const std::vector<CanonMove>& expected, const std::vector<CanonMove>& actual) {
  if (expected.size() != actual.size()) {
    return std::to_string(expected.size()) + " moves expected, " + std::to_string(actual.size()) +
           " made";
  }
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const CanonMove& e = expected[i];
    const CanonMove& a = actual[i];
    const std::string where = "move " + std::to_string(i + 1) + ": ";
    const bool same_kind = e.kind == a.kind;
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
// profile must agree on whatever way it brings the tool over X0 Y0. Only moves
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
  int text_part = 0;  // 0: the number alone; 1 or 2: the half of the character table
  Retract retract = Retract::MachineTop;
  bool classic = false;  // the standard file as first written
};

// Every character of the table in two serial formats, each within the longest text
// with its one-digit number: the first twenty characters, then the other twenty.
constexpr std::size_t kTextPartLength = 20;
static_assert(kGlyphCharacters.size() == 2 * kTextPartLength);
static_assert(kTextPartLength + 1 <= static_cast<std::size_t>(kMaxSerialLength));

std::string TextFormat(int part) {
  return std::string(kGlyphCharacters.substr(static_cast<std::size_t>(part - 1) * kTextPartLength,
                                             kTextPartLength)) +
         "{N}";
}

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
         (c.park ? "Park" : "") + (c.units == Units::Millimetre ? "Millimetres" : "") +
         (c.text_part > 0 ? "Characters" + std::to_string(c.text_part) : "");
}

void PrintTo(const InterpreterCase& c, std::ostream* out) { *out << CaseName(c); }

std::string Program(const InterpreterCase& c, ControllerProfile profile) {
  JobSettings entries;
  entries.starting_number = "1234567889";  // every digit, and a carry into the next plate
  entries.plate_count = "2";
  if (c.text_part > 0) {
    // Two texts of one length: every character cut in the same cells on both plates.
    entries.serial_format = TextFormat(c.text_part);
    entries.starting_number = "1";
  }
  const UnitEntries& typed = EntriesIn(c.units);
  ApplyUnits(entries, c.units);
  entries.text_height = typed.height;
  entries.depth = typed.depth;
  entries.safe_z = typed.safe_z;
  ApplyOrientation(entries, c.orientation);
  ApplyZDirection(entries, c.z);
  entries.controller = profile;
  entries.retract = c.retract;
  entries.classic = c.classic && profile == ControllerProfile::Standard;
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

// The top of the machine's Z travel above the work, and where the operator leaves
// the tool to load a plate: jogged up and aside. In inches; 25.4 times as much in
// a millimetre job.
constexpr double kTopAboveWork = 3.0;
constexpr Point3 kOperatorsTool{-3.0, -2.5, 2.0};  // Z: the height above the work

double PerUnit(Units units) { return units == Units::Millimetre ? 25.4 : 1.0; }

// +1 where +Z moves into the work, -1 where -Z does.
double IntoWork(ZDirection z) { return z == ZDirection::Plus ? +1.0 : -1.0; }

// Machine zero, the top of Z travel, in the work's coordinates.
Point3 MachineTop(Units units, ZDirection z) {
  return {0.0, 0.0, -IntoWork(z) * kTopAboveWork * PerUnit(units)};
}

std::string Decimal(double value) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << std::fixed << std::setprecision(4) << value;
  return text.str();
}

std::vector<std::string> LinesOf(const std::string& program) {
  std::vector<std::string> lines;
  std::istringstream in(program);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    lines.push_back(line);
  }
  return lines;
}

bool HasWord(const std::string& line, const std::string& word) {
  std::istringstream in(line);
  for (std::string w; in >> w;) {
    if (w == word) {
      return true;
    }
  }
  return false;
}

// The standard file as rs274 runs it, which has no M98: each "G91 M98 P<n>" becomes
// "G91" and the lines of block O<n>, its "G90 M99" a "G90"; nothing after M30.
std::string WithSubProgramsWrittenOut(const std::string& program) {
  const std::vector<std::string> lines = LinesOf(program);
  std::map<std::string, std::vector<std::string>> blocks;
  std::string open;
  bool ended = false;
  std::vector<std::string> main;
  for (const std::string& line : lines) {
    if (!ended) {
      main.push_back(line);
      ended = HasWord(line, "M30");
    } else if (line.starts_with("O")) {
      open = line.substr(1);
    } else if (!open.empty() && line == "G90 M99") {
      blocks[open].push_back("G90");
      open.clear();
    } else if (!open.empty()) {
      blocks[open].push_back(line);
    }
  }
  std::string text;
  for (const std::string& line : main) {
    if (line.starts_with("G91 M98 P")) {
      text += "G91\n";
      for (const std::string& body : blocks.at(line.substr(9))) {
        text += body + "\n";
      }
    } else {
      text += line + "\n";
    }
  }
  return text;
}

// The operator's jog to kOperatorsTool, in machine coordinates (which LinuxCNC
// takes in absolute mode only).
std::string OperatorsJog(Units units, ZDirection z) {
  const double per = PerUnit(units);
  const double offset = -MachineTop(units, z).z;  // machine Z of the work's Z0
  return "G90 G53 G0 X" + Decimal(kOperatorsTool.x * per) + " Y" + Decimal(kOperatorsTool.y * per) +
         " Z" + Decimal(-IntoWork(z) * kOperatorsTool.z * per + offset) + "\n";
}

// What rs274 runs for a job's program: the machine set up in the job's unit with a
// work offset that puts machine zero kTopAboveWork above the work, then the
// program (the standard one with its sub-programs written out). With `jogs`, the
// operator jogs the tool up and aside before the program and after every stop.
std::string ForInterpreter(const std::string& program, const InterpreterCase& c, bool jogs) {
  std::string text = std::string(UnitsWord(c.units)) + "\nG10 L2 P1 Z" +
                     Decimal(-MachineTop(c.units, c.z).z) + "\n";
  const std::string jog = jogs ? OperatorsJog(c.units, c.z) : "";
  text += jog;
  const std::string runnable =
      c.profile == ControllerProfile::Standard ? WithSubProgramsWrittenOut(program) : program;
  for (const std::string& line : LinesOf(runnable)) {
    text += line + "\n";
    if (HasWord(line, "M0") && jogs) {
      // A jog changes no mode: the stop's distance mode is in force again after it.
      text += jog + (HasWord(line, "G91") ? "G91\n" : "");
    }
  }
  return text;
}

// Every cut of a text row lies in one character's cell, the cells centred on the
// origin along the reading direction (texts of 21 characters, 4 Q apart): along
// within 1 Q of its character's centre, up within 2 Q; an arc's middle too.
void ExpectCutsInTheirCells(const InterpreterCase& c, const std::vector<CanonMove>& moves) {
  const double q = c.units == Units::Millimetre ? 0.635 : 0.025;
  const Orientation& axes = OrientationRow(c.orientation);
  const auto on = [](const AxisDirection& axis, double x, double y) {
    return (axis.axis == MachineAxis::X ? x : y) * axis.sign;
  };
  constexpr double kCharacters = kTextPartLength + 1;
  const auto cell_of = [&](double x, double y) {
    // The character whose centre is nearest along the reading direction.
    const double index = std::round(on(axes.along, x, y) / (4.0 * q) + (kCharacters - 1) / 2.0);
    return std::clamp(index, 0.0, kCharacters - 1);
  };
  const auto inside = [&](double x, double y, double cell) {
    const double centre = (cell - (kCharacters - 1) / 2.0) * 4.0 * q;
    return std::abs(on(axes.along, x, y) - centre) <= q + kTolerance &&
           std::abs(on(axes.up, x, y)) <= 2.0 * q + kTolerance;
  };
  Point3 at{};
  int cuts = 0;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const CanonMove& move = moves[i];
    const bool over_xy = !Near(move.to.x, at.x) || !Near(move.to.y, at.y);
    if (move.kind != MoveKind::Rapid && over_xy) {
      ++cuts;
      const double cell = cell_of(at.x, at.y);
      EXPECT_TRUE(inside(at.x, at.y, cell) && inside(move.to.x, move.to.y, cell))
          << "cut " << i + 1 << " leaves its character's cell";
      if (move.centre) {
        const double mx = (at.x + move.to.x) / 2.0 - move.centre->x;
        const double my = (at.y + move.to.y) / 2.0 - move.centre->y;
        const double length = std::hypot(mx, my);
        const double radius = std::hypot(at.x - move.centre->x, at.y - move.centre->y);
        EXPECT_TRUE(inside(move.centre->x + mx / length * radius,
                           move.centre->y + my / length * radius, cell))
            << "arc " << i + 1 << " bulges out of its character's cell";
      }
    }
    at = move.to;
  }
  EXPECT_GT(cuts, 0);
}

class Interpreter : public testing::TestWithParam<InterpreterCase> {};

TEST_P(Interpreter, RunsTheFileInItsUnitWithTheMovesOurReaderAndTheStandardFileMake) {
  const InterpreterCase& c = GetParam();
  const std::string program = Program(c, c.profile);
  const InterpreterRun run = RunInterpreter(ForInterpreter(program, c, false));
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
  // top of Z travel alone. No rapid moves over X or Y below the safe Z, and none to
  // or from the load position below its height.
  const double clearance = c.park ? kParkZ : kSafeZ;
  const auto at_park = [&](const Point3& p) {
    return c.park && Near(p.x, kParkX) && Near(p.y, kParkY);
  };
  const Point3 top = MachineTop(c.units, c.z);
  ASSERT_FALSE(canon.moves.empty());
  EXPECT_EQ(canon.moves.front().kind, MoveKind::Rapid);
  EXPECT_TRUE(Near(canon.moves.front().to.x, top.x) && Near(canon.moves.front().to.y, top.y) &&
              Near(canon.moves.front().to.z, top.z))
      << "the first move does not rise to the top of Z travel alone";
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

  const Toolpath ours = ReadToolpath(program, top);
  EXPECT_EQ(Difference(ReaderMoves(ours), canon.moves), "");
  // The cuts are the standard file's.
  const Toolpath standard = ReadToolpath(Program(c, ControllerProfile::Standard), top);
  EXPECT_EQ(Difference(Cuts(ReaderMoves(standard)), Cuts(canon.moves)), "");

  if (c.profile == ControllerProfile::LinuxCnc) {
    std::vector<std::string> messages;
    for (const Message& message : ours.messages) {
      messages.push_back(message.text);
    }
    EXPECT_EQ(canon.messages, messages);
    const std::string first =
        c.text_part > 0 ? TextFormat(c.text_part).substr(0, kTextPartLength) + "1" : "1234567889";
    const std::string second =
        c.text_part > 0 ? TextFormat(c.text_part).substr(0, kTextPartLength) + "2" : "1234567890";
    EXPECT_EQ(canon.messages, (std::vector<std::string>{
                                  "Load plate 1 of 2: " + first + ", then press cycle start",
                                  "Load plate 2 of 2: " + second + ", then press cycle start",
                                  "Job done: unload plate 2 of 2, then press cycle start to end"}));
  }

  if (c.text_part > 0) {
    ExpectCutsInTheirCells(c, canon.moves);
  }
}

std::vector<InterpreterCase> AllCases() {
  std::vector<InterpreterCase> cases;
  for (const ControllerProfile profile :
       {ControllerProfile::Standard, ControllerProfile::LinuxCnc, ControllerProfile::Grbl}) {
    // The standard profile writes no spindle words.
    const bool spindle = profile != ControllerProfile::Standard;
    for (int orientation = 1; orientation <= 8; ++orientation) {
      for (const ZDirection z : {ZDirection::Plus, ZDirection::Minus}) {
        cases.push_back({profile, orientation, z});
      }
    }
    for (const ZDirection z : {ZDirection::Plus, ZDirection::Minus}) {
      cases.push_back({profile, 2, z, false, true});
      if (spindle) {
        cases.push_back({profile, 2, z, true});
        cases.push_back({profile, 7, z, true, true});
      }
    }
    // Millimetres with and without the spindle and the load position.
    for (const bool with_spindle : {false, true}) {
      for (const bool park : {false, true}) {
        if (spindle || !with_spindle) {
          cases.push_back({profile, 2, ZDirection::Minus, with_spindle, park, Units::Millimetre});
        }
      }
    }
    cases.push_back({profile, 7, ZDirection::Plus, spindle, true, Units::Millimetre});
    // Every character, in every orientation and Z direction.
    for (int orientation = 1; orientation <= 8; ++orientation) {
      for (const ZDirection z : {ZDirection::Plus, ZDirection::Minus}) {
        for (const int part : {1, 2}) {
          cases.push_back({profile, orientation, z, false, false, Units::Inch, part});
        }
      }
    }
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
    const InterpreterCase c{GetParam(), 5, ZDirection::Minus, false, false, units};
    const InterpreterRun run = RunInterpreter(ForInterpreter(Program(c, GetParam()), c, false));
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
                         testing::Values(ControllerProfile::Standard, ControllerProfile::LinuxCnc,
                                         ControllerProfile::Grbl),
                         [](const auto& row) { return std::string(NameOf(row.param)); });

// What a machinist refuses in the travel from where the operator left the tool (at
// the start and after every stop) to the part: a rapid that lowers Z before the
// tool is over the part's centre (or at the load position it waits at), a rapid
// over X or Y lower than the operator left the tool, and any rapid into the work.
// Empty when there is none.
std::vector<std::string> UnsafeMoves(const Canon& canon, const InterpreterCase& c) {
  const double into = IntoWork(c.z);
  const UnitEntries& typed = EntriesIn(c.units);
  const auto arrived = [&](const Point3& p) {
    return (Near(p.x, 0.0) && Near(p.y, 0.0)) ||
           (c.park && Near(p.x, typed.park.x) && Near(p.y, typed.park.y));
  };
  std::vector<std::string> unsafe;
  bool seeking = false;
  double left_at = 0.0;  // the height above the work where the operator left the tool
  for (std::size_t i = 0; i < canon.moves.size(); ++i) {
    const CanonMove& move = canon.moves[i];
    const Point3 from = i == 0 ? Point3{} : canon.moves[i - 1].to;
    const std::string what = "move " + std::to_string(i + 1);
    if (move.after_stop) {
      seeking = true;  // the operator's jog
      left_at = -move.to.z * into;
      continue;
    }
    const bool rapid = move.kind == MoveKind::Rapid;
    const bool over_xy = !Near(from.x, move.to.x) || !Near(from.y, move.to.y);
    if (rapid && move.to.z * into > kTolerance && move.to.z * into > from.z * into + kTolerance) {
      unsafe.push_back(what + " goes into the work at rapid");
    }
    if (!seeking) {
      continue;
    }
    if (rapid && move.to.z * into > from.z * into + kTolerance) {
      unsafe.push_back(what + " lowers Z at rapid before the tool is over the part");
    }
    if (rapid && over_xy && std::min(-from.z * into, -move.to.z * into) < left_at - kTolerance) {
      unsafe.push_back(what + " moves over X or Y below where the operator left the tool");
    }
    seeking = !arrived(move.to);
  }
  return unsafe;
}

std::string OperatorCaseName(const InterpreterCase& c) {
  return CaseName(c) + (c.classic ? "Classic" : "") +
         (c.retract == Retract::SafeZ ? "RetractToSafeZ" : "");
}

class FromTheOperatorsLoadPosition : public testing::TestWithParam<InterpreterCase> {};

TEST_P(FromTheOperatorsLoadPosition, TheToolRisesFirstAndNeverPlungesAtRapid) {
  const InterpreterCase& c = GetParam();
  const InterpreterRun run =
      RunInterpreter(ForInterpreter(Program(c, c.profile), c, /*jogs=*/true));
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.err.find("rror"), std::string::npos) << run.err;
  const Canon canon = ReadCanon(run.out);
  EXPECT_EQ(canon.stops, 3);
  const std::vector<std::string> unsafe = UnsafeMoves(canon, c);
  // The files that keep the old travel show that the check finds what it is for.
  const bool safe = c.retract == Retract::MachineTop && !c.classic;
  if (safe) {
    EXPECT_TRUE(unsafe.empty()) << unsafe.front();
  } else {
    EXPECT_FALSE(unsafe.empty()) << "the old travel passed the check";
  }
}

std::vector<InterpreterCase> OperatorCases() {
  std::vector<InterpreterCase> cases;
  for (const ControllerProfile profile :
       {ControllerProfile::Standard, ControllerProfile::LinuxCnc, ControllerProfile::Grbl}) {
    for (const Units units : {Units::Inch, Units::Millimetre}) {
      for (const ZDirection z : {ZDirection::Plus, ZDirection::Minus}) {
        for (const bool park : {false, true}) {
          cases.push_back({profile, 2, z, false, park, units});
        }
      }
    }
    cases.push_back({profile, 2, ZDirection::Minus, false, false, Units::Inch, 0, Retract::SafeZ});
  }
  cases.push_back({ControllerProfile::Standard, 2, ZDirection::Plus, false, false, Units::Inch, 0,
                   Retract::MachineTop, true});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Profiles, FromTheOperatorsLoadPosition, testing::ValuesIn(OperatorCases()),
                         [](const auto& row) { return OperatorCaseName(row.param); });

// The controller keeps its modes from one program to the next: an inch file run
// after a millimetre file must cut in inches, as it does alone. The classic inch
// file states no unit, and is cut in millimetres there: the fault this prevents.
TEST(StandardFilesInARow, AnInchFileAfterAMillimetreFileCutsAtInchSize) {
  const InterpreterCase mm{ControllerProfile::Standard, 2, ZDirection::Plus, false, false,
                           Units::Millimetre};
  std::string first = WithSubProgramsWrittenOut(Program(mm, mm.profile));
  first.erase(first.rfind("G90 M30"));  // the controller goes on to the next file
  for (const bool classic : {false, true}) {
    InterpreterCase inch{ControllerProfile::Standard, 2, ZDirection::Plus};
    inch.classic = classic;
    const std::string second = WithSubProgramsWrittenOut(Program(inch, inch.profile));
    const InterpreterRun alone = RunInterpreter("G20\n" + second);
    const InterpreterRun after = RunInterpreter(first + second);
    ASSERT_EQ(alone.status, 0) << alone.err;
    ASSERT_EQ(after.status, 0) << after.err;
    // The first move passes through where the tool stands: it differs with what ran before.
    std::vector<CanonMove> expected = ReadCanon(alone.out).moves;
    ASSERT_FALSE(expected.empty());
    expected.erase(expected.begin());
    const std::vector<CanonMove> moves = ReadCanon(after.out).moves;
    ASSERT_GT(moves.size(), expected.size());
    const std::vector<CanonMove> inch_part(moves.end() - static_cast<std::ptrdiff_t>(expected.size()),
                                           moves.end());
    EXPECT_EQ(Difference(expected, inch_part), "");
    const bool in_inches = std::all_of(inch_part.begin(), inch_part.end(),
                                       [](const CanonMove& move) { return move.inches; });
    EXPECT_EQ(in_inches, !classic) << (classic ? "the classic file" : "the inch file");
  }
}

// A fixture through the interpreter, for every profile: a 3x2 grid with a skip
// (its last load partial) and three work offsets, each offset set up by the test
// at a place of its own as an operator sets them (the program never sets one).
struct FixtureRun {
  ControllerProfile profile;
  bool offsets = false;
};

// Where the test's machine has each work offset's zero, from G54's.
constexpr std::array<Point3, 3> kOffsetZeros{{{0.0, 0.0, 0.0}, {4.0, 1.0, 0.0}, {8.0, 2.5, 0.0}}};

JobSettings FixtureEntriesFor(const FixtureRun& c, bool with_fixture) {
  JobSettings entries;
  entries.starting_number = "98";
  entries.plate_count = "7";
  entries.controller = c.profile;
  entries.zdirection = ZDirection::Minus;
  if (c.profile != ControllerProfile::Standard) {
    entries.spindle_rpm = "12000";
  }
  if (!with_fixture) {
    return entries;
  }
  if (c.offsets) {
    entries.fixture.kind = FixtureKind::Offsets;
    entries.fixture.offsets = {"G54", "G55", "G56"};
  } else {
    entries.fixture.kind = FixtureKind::Grid;
    entries.fixture.columns = 3;
    entries.fixture.rows = 2;
    entries.fixture.pitch_x = ".75";
    entries.fixture.pitch_y = "-1.25";
    entries.fixture.skips = {2};
  }
  return entries;
}

// A move in G54's frame, and the part it belongs to (0 before the first part's stop).
struct PlacedMove {
  CanonMove move;
  int after_stops = 0;
};

// The interpreter's moves with each work offset's zero added, so that every move is
// in G54's frame; and the stops, and the stops with the spindle running.
struct PlacedCanon {
  std::vector<PlacedMove> moves;
  int stops = 0;
  int stops_with_spindle_running = 0;
};

PlacedCanon ReadPlacedCanon(const std::string& out) {
  PlacedCanon canon;
  std::istringstream lines(out);
  Point3 zero{};
  Point3 g54{};
  bool spindle = false;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t call = line.find("N..... ");
    if (call == std::string::npos) {
      continue;
    }
    const std::string text = line.substr(call + 7);
    if (text.starts_with("SET_G5X_OFFSET(")) {
      const std::vector<double> a = Arguments(text);
      zero = {a.at(1), a.at(2), a.at(3)};
      if (a.at(0) == 1.0) {
        g54 = zero;
      }
    } else if (text.starts_with("STRAIGHT_TRAVERSE(") || text.starts_with("STRAIGHT_FEED(") ||
               text.starts_with("ARC_FEED(")) {
      const std::vector<double> a = Arguments(text);
      const bool arc = text.starts_with("ARC_FEED(");
      CanonMove move;
      move.kind = text.starts_with("STRAIGHT_TRAVERSE(") ? MoveKind::Rapid : MoveKind::Feed;
      move.to = {a.at(0) + zero.x - g54.x, a.at(1) + zero.y - g54.y, a.at(arc ? 5 : 2)};
      canon.moves.push_back({move, canon.stops});
    } else if (text.starts_with("START_SPINDLE_CLOCKWISE(")) {
      spindle = true;
    } else if (text.starts_with("STOP_SPINDLE_TURNING(")) {
      spindle = false;
    } else if (text.starts_with("PROGRAM_STOP(")) {
      ++canon.stops;
      canon.stops_with_spindle_running += spindle ? 1 : 0;
    }
  }
  return canon;
}

std::string FixtureProgramForInterpreter(const FixtureRun& c, bool with_fixture) {
  std::ostringstream program;
  WriteProgram(program, std::get<PreparedJob>(PrepareJob(FixtureEntriesFor(c, with_fixture))));
  std::string text = "G20\n";
  for (std::size_t i = 0; i < kOffsetZeros.size(); ++i) {
    // Machine Z0, the top of Z travel, 3 inches above the work in every offset.
    text += "G10 L2 P" + std::to_string(i + 1) + " X" + Decimal(kOffsetZeros[i].x) + " Y" +
            Decimal(kOffsetZeros[i].y) + " Z-3\n";
  }
  return text + (c.profile == ControllerProfile::Standard
                     ? WithSubProgramsWrittenOut(program.str())
                     : program.str());
}

// The cuts over X and Y, each with the part (counted by the stops before it) it
// belongs to.
std::vector<PlacedMove> PlacedCuts(const std::vector<PlacedMove>& moves) {
  std::vector<PlacedMove> cuts;
  Point3 at{};
  for (const PlacedMove& placed : moves) {
    const bool over_xy = !Near(placed.move.to.x, at.x) || !Near(placed.move.to.y, at.y);
    if (placed.move.kind != MoveKind::Rapid && over_xy) {
      cuts.push_back(placed);
    }
    at = placed.move.to;
  }
  return cuts;
}

class FixtureThroughTheInterpreter : public testing::TestWithParam<FixtureRun> {};

TEST_P(FixtureThroughTheInterpreter, CutsEveryPartCentredInItsSlotWithOneStopPerLoad) {
  const FixtureRun& c = GetParam();
  const PreparedJob job = std::get<PreparedJob>(PrepareJob(FixtureEntriesFor(c, true)));
  const InterpreterRun run = RunInterpreter(FixtureProgramForInterpreter(c, true));
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.err.find("rror"), std::string::npos) << run.err;
  const PlacedCanon canon = ReadPlacedCanon(run.out);
  // One stop before each load, and the final one.
  const int loads = job.fixture.LoadsFor(job.plate_count);
  EXPECT_EQ(loads, c.offsets ? 3 : 2);
  EXPECT_EQ(canon.stops, loads + 1);
  EXPECT_EQ(canon.stops_with_spindle_running, 0);

  // Every part's cuts are the cuts of the same text alone on X0 Y0, moved to its slot.
  const InterpreterRun alone = RunInterpreter(FixtureProgramForInterpreter(c, false));
  ASSERT_EQ(alone.status, 0) << alone.err;
  const std::vector<PlacedMove> expected = PlacedCuts(ReadPlacedCanon(alone.out).moves);
  const std::vector<PlacedMove> cuts = PlacedCuts(canon.moves);
  ASSERT_EQ(cuts.size(), expected.size());
  ASSERT_FALSE(cuts.empty());
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    const int part = expected[i].after_stops;  // the job alone stops before every part
    const PartPlace place = job.fixture.PlaceOf(part);
    const Slot& slot = job.fixture.places[static_cast<std::size_t>(place.index)];
    const Point3 centre =
        c.offsets ? kOffsetZeros[static_cast<std::size_t>(place.index)] : Point3{slot.x, slot.y, 0};
    EXPECT_TRUE(Near(cuts[i].move.to.x, expected[i].move.to.x + centre.x) &&
                Near(cuts[i].move.to.y, expected[i].move.to.y + centre.y) &&
                Near(cuts[i].move.to.z, expected[i].move.to.z))
        << "cut " << i + 1 << " of part " << part << " is not where slot " << place.slot
        << " puts it";
    EXPECT_EQ(cuts[i].after_stops, place.load) << "cut " << i + 1 << " in the wrong load";
  }

  // From one slot to another only at the top of Z travel (3 above the work).
  const auto slot_near = [&](const Point3& p) {
    for (std::size_t s = 0; s < job.fixture.places.size(); ++s) {
      const Slot& slot = job.fixture.places[s];
      const Point3 centre = c.offsets ? kOffsetZeros[s] : Point3{slot.x, slot.y, 0};
      if (std::abs(p.x - centre.x) < 0.3 && std::abs(p.y - centre.y) < 0.6) {
        return static_cast<int>(s);
      }
    }
    return -1;
  };
  int slot_changes = 0;
  for (std::size_t i = 1; i < canon.moves.size(); ++i) {
    const CanonMove& from = canon.moves[i - 1].move;
    const CanonMove& move = canon.moves[i].move;
    const bool over_xy = !Near(from.to.x, move.to.x) || !Near(from.to.y, move.to.y);
    if (move.kind == MoveKind::Rapid && over_xy && slot_near(from.to) != slot_near(move.to)) {
      ++slot_changes;
      EXPECT_TRUE(Near(from.to.z, 3.0) && Near(move.to.z, 3.0))
          << "rapid " << i + 1 << " goes from slot to slot below the top of Z travel";
    }
  }
  EXPECT_GE(slot_changes, job.plate_count - 1);

  // The program selects offsets and never sets one; GRBL's stop at G59.
  for (const std::string& line : LinesOf(WithSubProgramsWrittenOut(FixtureProgramForInterpreter(c, true)))) {
    if (line.starts_with("G10 L2")) {
      continue;  // the test's own set-up
    }
    EXPECT_FALSE(HasWord(line, "G10")) << line;
    EXPECT_EQ(line.find("G59."), std::string::npos) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(Profiles, FixtureThroughTheInterpreter,
                         testing::Values(FixtureRun{ControllerProfile::Standard, false},
                                         FixtureRun{ControllerProfile::Standard, true},
                                         FixtureRun{ControllerProfile::LinuxCnc, false},
                                         FixtureRun{ControllerProfile::LinuxCnc, true},
                                         FixtureRun{ControllerProfile::Grbl, false},
                                         FixtureRun{ControllerProfile::Grbl, true}),
                         [](const auto& row) {
                           return std::string(NameOf(row.param.profile)) +
                                  (row.param.offsets ? "WorkOffsets" : "GridWithASkip");
                         });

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
