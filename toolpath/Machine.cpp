#include "toolpath/Machine.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "serial/NumberText.h"
#include "toolpath/ArcGeometry.h"
#include "toolpath/ToolpathError.h"

namespace serial_engraver::toolpath {
namespace {

// Error messages give lengths to a ten-thousandth of an inch.
std::string NumberForMessage(double value) { return FixedText(value, 4); }

std::string ProgramName(int number) { return "O" + std::to_string(number); }

// A point of the offsets' common frame in the coordinates of an offset whose zero
// lies at zero, and back.
Point3 Minus(const Point3& point, const Point3& zero) {
  return {point.x - zero.x, point.y - zero.y, point.z - zero.z};
}
Point3 Plus(const Point3& point, const Point3& zero) {
  return {point.x + zero.x, point.y + zero.y, point.z + zero.z};
}

class Machine {
 public:
  Machine(std::span<const std::string_view> lines, std::span<const Block> blocks,
          const Point3& machine_zero, const WorkOffsets& offsets)
      : lines_(lines),
        blocks_(blocks),
        machine_zero_(machine_zero),
        offsets_(offsets),
        position_(Minus(machine_zero, offsets.ZeroOf(WorkOffset::G54))) {
    segment_.start = position_;
  }

  Toolpath Run() {
    FindSubprograms();
    CheckSubroutinesClosed();
    std::size_t next = 0;
    while (!ended_) {
      if (next >= blocks_.size()) {
        RanOffTheEnd();
      }
      const Block& block = blocks_[next];
      switch (block.kind) {
        case BlockKind::Comment:
          if (block.message) {
            result_.messages.push_back({static_cast<int>(next + 1), std::string(*block.message)});
          }
          ++next;
          break;
        case BlockKind::Separator:
          ++next;
          break;
        case BlockKind::SubprogramStart:
          RanIntoSubprogram(next);
          break;
        case BlockKind::SubroutineStart:
          // A definition met on the way is learnt and passed over, as LinuxCNC does.
          defined_.insert(block.program);
          next = subroutine_ends_.at(next) + 1;
          break;
        case BlockKind::SubroutineEnd:
          next = EndSubroutine(block, next);
          break;
        case BlockKind::SubroutineCall:
          next = CallSubroutine(block.program, next);
          break;
        case BlockKind::Words:
          next = Execute(block, next);
          break;
      }
    }
    return std::move(result_);
  }

 private:
  struct Frame {
    int call = kMainProgram;    // index into result_.calls
    std::size_t start = 0;      // index of the O line
    std::size_t return_to = 0;  // index of the block after the M98
  };

  [[noreturn]] void Fail(std::size_t index, std::string_view reason) const {
    throw ToolpathError(static_cast<int>(index + 1), lines_[index], reason);
  }

  // The whole text is scanned first so that calls reach O blocks written after them.
  void FindSubprograms() {
    std::optional<std::size_t> open;  // the o-word subroutine being defined
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
      if (blocks_[i].kind == BlockKind::SubroutineStart) {
        if (open) {
          Fail(i, "o" + std::to_string(blocks_[i].program) + " sub inside o" +
                      std::to_string(blocks_[*open].program) + ": its endsub is missing");
        }
        const auto [where, inserted] = subroutines_.try_emplace(blocks_[i].program, i);
        if (!inserted) {
          Fail(i, "o" + std::to_string(blocks_[i].program) + " is already defined on line " +
                      std::to_string(where->second + 1));
        }
        open = i;
        continue;
      }
      if (blocks_[i].kind == BlockKind::SubroutineEnd) {
        if (!open || blocks_[*open].program != blocks_[i].program) {
          Fail(i, "endsub without its o" + std::to_string(blocks_[i].program) + " sub");
        }
        subroutine_ends_[*open] = i;
        open.reset();
        continue;
      }
      if (blocks_[i].kind != BlockKind::SubprogramStart) {
        continue;
      }
      const auto [where, inserted] = subprograms_.try_emplace(blocks_[i].program, i);
      if (!inserted) {
        Fail(i, ProgramName(blocks_[i].program) + " is already defined on line " +
                    std::to_string(where->second + 1));
      }
    }
  }

  void CheckSubroutinesClosed() const {
    for (const auto& [number, start] : subroutines_) {
      if (subroutine_ends_.count(start) == 0) {
        Fail(start, "o" + std::to_string(number) + " sub has no endsub");
      }
    }
  }

  [[noreturn]] void RanOffTheEnd() const {
    if (blocks_.empty()) {
      throw ToolpathError(1, "", "the program is empty: M30 missing");
    }
    const std::size_t last = blocks_.size() - 1;
    if (stack_.empty()) {
      Fail(last, "the program ends without M30");
    }
    Fail(stack_.back().start,
         "sub-program " + ProgramName(blocks_[stack_.back().start].program) + " ends without M99");
  }

  [[noreturn]] void RanIntoSubprogram(std::size_t index) const {
    if (stack_.empty()) {
      Fail(index, "the main program runs into a sub-program: M30 missing before it");
    }
    Fail(index, "sub-program " + ProgramName(blocks_[stack_.back().start].program) +
                    " runs into the next one: M99 missing");
  }

  // Returns the index of the block to run next.
  std::size_t Execute(const Block& block, std::size_t index) {
    if (block.unit) {
      // Every length read so far is in the unit in force: a change after a move
      // would mix inches and millimetres in one drawing.
      if (moved_ && *block.unit != result_.unit) {
        Fail(index, "the units change after the first move");
      }
      result_.unit = *block.unit;
    }
    if (block.offset) {
      SelectOffset(*block.offset);
    }
    if (block.distance) {
      distance_ = *block.distance;
    }
    if (block.motion) {
      motion_ = *block.motion;
      cycle_.reset();
      no_motion_ = false;
    }
    if (block.return_to_start) {
      return_to_start_ = *block.return_to_start;
    }
    if (block.cancel_cycle) {
      cycle_.reset();
      no_motion_ = true;  // G80 ends the motion mode too: the next move must name its own
    }
    if (block.drill) {
      StartCycle(block, index);
    }
    if (block.f) {
      feed_ = *block.f;
    }
    if (block.r && !block.HasAxisWord()) {
      Fail(index, "R word without an axis word to move to");
    }
    if (block.machine_coordinates && distance_ == DistanceMode::Incremental) {
      Fail(index, "G53 in incremental mode (G91): machine coordinates are absolute");
    }
    if (block.to_reference) {
      ToReference(block, index);
    } else if (cycle_ && block.HasAxisWord()) {
      Drill(block, index);
    } else if (block.HasAxisWord()) {
      Move(block, index);
    }
    switch (block.control) {
      case ProgramControl::None:
        break;
      case ProgramControl::Stop:
        CloseSegment(index);
        break;
      case ProgramControl::End:
        End(index);
        break;
      case ProgramControl::Call:
        return Call(block.program, index);
      case ProgramControl::Return:
        return Return(index);
    }
    return index + 1;
  }

  // The tool stays where it is; its coordinates become the new offset's. The
  // offset is chosen before the line's move, as LinuxCNC orders a line's words.
  void SelectOffset(WorkOffset offset) {
    position_ = Minus(Plus(position_, offsets_.ZeroOf(offset_)), offsets_.ZeroOf(offset));
    offset_ = offset;
  }

  // G81 on this line: Z (the hole's bottom) and R (the plane it starts from)
  // absolute, both given; they stay for the lines that follow until G80.
  void StartCycle(const Block& block, std::size_t index) {
    if (distance_ != DistanceMode::Absolute) {
      Fail(index, "G81 in incremental mode (G91): the reader takes cycles in G90 only");
    }
    if (!block.z || !block.r) {
      Fail(index, "G81 without both Z (the bottom) and R (the retract plane)");
    }
    cycle_ = Cycle{*block.z, *block.r};
    no_motion_ = false;
  }

  // One hole of the drilling cycle, as LinuxCNC runs G81 in the X-Y plane: a
  // rapid over X and Y at the Z where the tool stands, a rapid down (or up) to
  // R, a feed to the bottom, and a rapid back to R (G99) or to the Z the cycle
  // started from when that is above R (G98).
  void Drill(const Block& block, std::size_t index) {
    if (distance_ != DistanceMode::Absolute) {
      Fail(index, "a drilling cycle's hole in incremental mode (G91)");
    }
    if (block.machine_coordinates) {
      Fail(index, "G53 in a drilling cycle");
    }
    cycle_->bottom = block.z.value_or(cycle_->bottom);
    cycle_->retract = block.r.value_or(cycle_->retract);
    if (cycle_->retract < cycle_->bottom) {
      Fail(index, "the drilling cycle's R is below its Z");
    }
    moved_ = true;
    const double start_z = position_.z;
    Point3 over = position_;
    over.x = block.x.value_or(position_.x);
    over.y = block.y.value_or(position_.y);
    Add(MoveKind::Rapid, over, index);
    Add(MoveKind::Rapid, {over.x, over.y, cycle_->retract}, index);
    Add(MoveKind::Feed, {over.x, over.y, cycle_->bottom}, index);
    const double back = return_to_start_ && start_z > cycle_->retract ? start_z : cycle_->retract;
    Add(MoveKind::Rapid, {over.x, over.y, back}, index);
  }

  // A straight move of the cycle to target; none where the tool is there already.
  void Add(MoveKind kind, const Point3& target, std::size_t index) {
    if (target == position_) {
      return;
    }
    if (kind != MoveKind::Rapid && feed_ <= 0.0) {
      Fail(index, "a cutting move before any F word set the feed rate");
    }
    toolpath::Move move;
    move.kind = kind;
    move.from = position_;
    move.to = target;
    move.feed = feed_;
    move.line = static_cast<int>(index + 1);
    move.offset = offset_;
    move.call = stack_.empty() ? kMainProgram : stack_.back().call;
    segment_.moves.push_back(move);
    position_ = target;
  }

  // G28: a rapid through the point the axis words give (in the distance mode in
  // force: "G91 G28 Z0" passes through where the tool is), then a rapid to machine
  // zero in the axes named. The motion mode in force stays.
  void ToReference(const Block& block, std::size_t index) {
    const MoveKind motion = motion_;
    const bool no_motion = no_motion_;
    motion_ = MoveKind::Rapid;
    no_motion_ = false;  // G28 moves at rapid whatever mode is in force
    Move(block, index);
    Block home;
    home.machine_coordinates = true;
    home.x = block.x ? std::optional<double>(0.0) : std::nullopt;
    home.y = block.y ? std::optional<double>(0.0) : std::nullopt;
    home.z = block.z ? std::optional<double>(0.0) : std::nullopt;
    Move(home, index);
    motion_ = motion;
    no_motion_ = no_motion;
  }

  // Where the block's axis words take the tool: in machine coordinates with G53,
  // else in the distance mode in force.
  [[nodiscard]] Point3 Target(const Block& block) const {
    Point3 target = position_;
    if (block.machine_coordinates) {
      const Point3 zero = Minus(machine_zero_, offsets_.ZeroOf(offset_));
      target.x = block.x ? *block.x + zero.x : target.x;
      target.y = block.y ? *block.y + zero.y : target.y;
      target.z = block.z ? *block.z + zero.z : target.z;
      return target;
    }
    if (distance_ == DistanceMode::Absolute) {
      target.x = block.x.value_or(target.x);
      target.y = block.y.value_or(target.y);
      target.z = block.z.value_or(target.z);
    } else {
      target.x += block.x.value_or(0.0);
      target.y += block.y.value_or(0.0);
      target.z += block.z.value_or(0.0);
    }
    return target;
  }

  void Move(const Block& block, std::size_t index) {
    if (no_motion_) {
      Fail(index, "axis words after G80 without a motion word (G0 or G1)");
    }
    moved_ = true;
    const Point3 target = Target(block);
    toolpath::Move move;
    move.kind = motion_;
    move.from = position_;
    move.to = target;
    move.feed = feed_;
    move.line = static_cast<int>(index + 1);
    move.offset = offset_;
    move.call = stack_.empty() ? kMainProgram : stack_.back().call;

    const bool arc = IsArc(move);
    if (!arc && block.r) {
      Fail(index, "R word on a straight move (G0 or G1 in force)");
    }
    if (motion_ != MoveKind::Rapid && feed_ <= 0.0) {
      Fail(index, "a cutting move before any F word set the feed rate");
    }
    if (arc) {
      if (!block.r) {
        Fail(index, "arc without an R word");
      }
      const double radius = *block.r;
      if (std::hypot(target.x - position_.x, target.y - position_.y) == 0.0) {
        Fail(index, "arc whose end is its start: the circle is not defined by R");
      }
      const std::optional<PlanePoint> centre =
          ArcCentre({position_.x, position_.y}, {target.x, target.y}, radius,
                    motion_ == MoveKind::ClockwiseArc);
      if (!centre) {
        const double chord = std::hypot(target.x - position_.x, target.y - position_.y);
        Fail(index, "the arc's ends are " + NumberForMessage(chord) +
                        " apart, more than twice the radius " + NumberForMessage(radius));
      }
      move.centre = Point3{centre->x, centre->y, position_.z};
      move.radius = radius;
    }
    segment_.moves.push_back(move);
    position_ = target;
  }

  void CloseSegment(std::size_t index) {
    segment_.end = position_;
    segment_.end_line = static_cast<int>(index + 1);
    if (stops_ == 0) {
      result_.before_first_stop = std::move(segment_);
    } else {
      result_.plates.push_back(std::move(segment_));
    }
    ++stops_;
    segment_ = Plate{};
    segment_.start = position_;
  }

  void End(std::size_t index) {
    segment_.end = position_;
    segment_.end_line = static_cast<int>(index + 1);
    (stops_ == 0 ? result_.before_first_stop : result_.after_last_stop) = std::move(segment_);
    result_.feed = feed_;
    result_.end = position_;
    result_.end_offset = offset_;
    ended_ = true;
  }

  std::size_t Call(int program, std::size_t index) {
    const auto found = subprograms_.find(program);
    if (found == subprograms_.end()) {
      Fail(index, "call to a missing sub-program " + ProgramName(program));
    }
    return Enter(program, found->second, index);
  }

  // Runs the sub-program whose first line is at start, returning to index + 1.
  std::size_t Enter(int program, std::size_t start, std::size_t index) {
    if (stack_.size() >= static_cast<std::size_t>(kMaxCallDepth)) {
      Fail(index, "calls nested deeper than " + std::to_string(kMaxCallDepth) +
                      ": does a sub-program call itself?");
    }
    toolpath::Call call;
    call.line = static_cast<int>(index + 1);
    call.program = program;
    call.parent = stack_.empty() ? kMainProgram : stack_.back().call;
    call.from = position_;
    result_.calls.push_back(call);
    stack_.push_back(Frame{static_cast<int>(result_.calls.size() - 1), start, index + 1});
    return start + 1;
  }

  // "o<n> call": LinuxCNC knows only the subroutines whose definitions it has passed.
  std::size_t CallSubroutine(int number, std::size_t index) {
    const auto found = subroutines_.find(number);
    if (found == subroutines_.end() || defined_.count(number) == 0) {
      Fail(index, "call to o" + std::to_string(number) + ", which is not defined before it");
    }
    return Enter(number, found->second, index);
  }

  std::size_t EndSubroutine(const Block& block, std::size_t index) {
    if (stack_.empty() || blocks_[stack_.back().start].program != block.program ||
        blocks_[stack_.back().start].kind != BlockKind::SubroutineStart) {
      Fail(index, "endsub of o" + std::to_string(block.program) + " outside a call to it");
    }
    return Return(index);
  }

  std::size_t Return(std::size_t index) {
    if (stack_.empty()) {
      Fail(index, "M99 outside a sub-program call");
    }
    if (blocks_[index].kind == BlockKind::Words &&
        blocks_[stack_.back().start].kind == BlockKind::SubroutineStart) {
      Fail(index, "M99 inside an o-word subroutine: it ends with endsub");
    }
    const Frame frame = stack_.back();
    stack_.pop_back();
    toolpath::Call& call = result_.calls[static_cast<std::size_t>(frame.call)];
    call.returned_to = position_;
    call.return_line = static_cast<int>(index + 1);
    return frame.return_to;
  }

  std::span<const std::string_view> lines_;
  std::span<const Block> blocks_;
  // Machine zero (where G53 Z0 and G28 go) and each work offset's zero, in one frame.
  Point3 machine_zero_;
  WorkOffsets offsets_;
  std::unordered_map<int, std::size_t> subprograms_;
  // o-word subroutines: the index of each "sub" line, and of the endsub that closes it.
  std::unordered_map<int, std::size_t> subroutines_;
  std::unordered_map<std::size_t, std::size_t> subroutine_ends_;
  std::unordered_set<int> defined_;  // the subroutines whose definitions were passed

  // The controller's state at power-on: at machine zero, in G54, absolute, rapid,
  // no feed. The position is in the coordinates of the work offset in force.
  WorkOffset offset_ = WorkOffset::G54;
  Point3 position_;
  MoveKind motion_ = MoveKind::Rapid;
  DistanceMode distance_ = DistanceMode::Absolute;
  double feed_ = 0.0;
  std::vector<Frame> stack_;
  // The drilling cycle in force (G81 until G80 or another motion word).
  struct Cycle {
    double bottom = 0.0;
    double retract = 0.0;
  };
  std::optional<Cycle> cycle_;
  bool return_to_start_ = true;  // G98, as LinuxCNC starts
  bool no_motion_ = false;       // after G80: no motion mode until the next G0 or G1

  Toolpath result_;
  Plate segment_;
  std::size_t stops_ = 0;
  bool ended_ = false;
  bool moved_ = false;
};

}  // namespace

Toolpath RunProgram(std::span<const std::string_view> lines, std::span<const Block> blocks,
                    const Point3& machine_zero, const WorkOffsets& offsets) {
  return Machine(lines, blocks, machine_zero, offsets).Run();
}

}  // namespace serial_engraver::toolpath
