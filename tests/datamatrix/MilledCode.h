// Test helpers: a job with a Data Matrix, its program as written, and the dots
// the program mills as the toolpath reader reads them back: the plunges after
// the text's last cut, each with its place and the depth it reaches.
#pragma once

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "generator/JobOptions.h"
#include "generator/PrepareCode.h"
#include "generator/PrepareJob.h"
#include "generator/ProgramWriter.h"
#include "toolpath/Toolpath.h"

namespace serial_engraver::testing {

// The day every test job is prepared on, so that date fields are fixed.
inline constexpr CalendarDate kTestDate{2026, 3, 9};

// A job of `count` plates from `start` with a code, in the profile's own Z direction.
inline JobSettings CodeJob(std::string start, std::string count, ControllerProfile profile,
                           int orientation = 2) {
  JobSettings settings;
  settings.starting_number = std::move(start);
  settings.plate_count = std::move(count);
  settings.controller = profile;
  ApplyOrientation(settings, orientation);
  ApplyZDirection(settings, DefaultZDirectionFor(profile));
  settings.code.enabled = true;
  return settings;
}

// The job as START prepares it, code included; the code must be one that can be made.
inline PreparedJob PreparedWithCode(const JobSettings& settings) {
  PreparedJob job = std::get<PreparedJob>(PrepareJob(settings, kTestDate));
  if (PrepareCode(settings, job, kTestDate)) {
    throw std::runtime_error("the test job's code cannot be made");
  }
  return job;
}

inline std::string CodeProgram(const PreparedJob& job) {
  std::ostringstream out;
  WriteProgram(out, job);
  return out.str();
}

struct MilledDot {
  double x = 0.0;
  double y = 0.0;
  double bottom = 0.0;  // the Z the plunge reached
  double top = 0.0;     // the Z it started from
  toolpath::MoveKind approach = toolpath::MoveKind::Rapid;  // the move over X and Y before it
  double approach_z = 0.0;                                  // the Z of that move
};

// The dots of one plate: every straight plunge in Z alone after the text's last
// cut over X and Y.
inline std::vector<MilledDot> DotsOf(const toolpath::Plate& plate) {
  const auto& moves = plate.moves;
  const auto in_z_alone = [](const toolpath::Move& move) {
    return move.from.x == move.to.x && move.from.y == move.to.y;
  };
  std::size_t after_text = 0;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    if (moves[i].kind != toolpath::MoveKind::Rapid && !in_z_alone(moves[i])) {
      after_text = i + 1;
    }
  }
  std::vector<MilledDot> dots;
  for (std::size_t i = after_text; i < moves.size(); ++i) {
    const toolpath::Move& move = moves[i];
    if (move.kind != toolpath::MoveKind::Feed || !in_z_alone(move)) {
      continue;
    }
    MilledDot dot{move.to.x, move.to.y, move.to.z, move.from.z, toolpath::MoveKind::Rapid, 0.0};
    for (std::size_t j = i; j-- > after_text;) {
      if (!in_z_alone(moves[j])) {
        dot.approach = moves[j].kind;
        dot.approach_z = moves[j].to.z;
        break;
      }
    }
    dots.push_back(dot);
  }
  return dots;
}

// The dots of each part of one load, by the place (index into fixture.places) of
// the slot it was cut in. A move belongs to the slot nearest both its ends, so the
// travels from one slot to the next belong to none; each slot's moves are then
// taken apart as DotsOf takes a plate. Expects slots further apart than a part.
inline std::map<int, std::vector<MilledDot>> DotsBySlot(const toolpath::Plate& load,
                                                         const Fixture& fixture) {
  const auto nearest = [&fixture](const toolpath::Point3& at) {
    int best = 0;
    double best_distance = INFINITY;
    for (std::size_t i = 0; i < fixture.places.size(); ++i) {
      const Slot& slot = fixture.places[i];
      const double distance = std::hypot(at.x - slot.x, at.y - slot.y);
      if (distance < best_distance) {
        best = static_cast<int>(i);
        best_distance = distance;
      }
    }
    return best;
  };
  std::map<int, toolpath::Plate> parts;
  for (const toolpath::Move& move : load.moves) {
    const int slot = nearest(move.to);
    if (nearest(move.from) == slot) {
      parts[slot].moves.push_back(move);
    }
  }
  std::map<int, std::vector<MilledDot>> dots;
  for (const auto& [slot, part] : parts) {
    dots[slot] = DotsOf(part);
  }
  return dots;
}

}  // namespace serial_engraver::testing
