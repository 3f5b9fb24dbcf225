// The steps of a job in the order the machine makes them, one description for
// every profile: the start, a stop before each load, each part (the first of its
// load arriving from wherever the operator left the tool, the others from the
// part before), and the end. Each profile spells the steps (ProgramSteps); the
// tests and the preview read where each part goes from the same walk. The walk
// keeps nothing per part: the largest job needs no more memory than the smallest.
#pragma once

#include <string>
#include <string_view>

#include "generator/Fixture.h"
#include "generator/PreparedJob.h"

namespace serial_engraver {

// The load a stop asks the operator to put in.
struct LoadStep {
  int load = 1;        // 1 for the first
  int load_count = 0;  // loads in the job
  int first_part = 1;  // 1 for the job's first part
  int parts = 1;       // in this load: the fixture's filled slots, fewer in a last partial load
  std::string_view first_text;  // the text of its first part
  std::string last_text;        // the text of its last part; empty without a fixture
};

struct StopStep {
  bool first = false;    // the stop before anything is cut: the start has put the tool there
  bool has_next = true;  // false at the stop after the last load (or in a job without parts)
  LoadStep next;         // the load to put in, with has_next
};

struct PartStep {
  int part = 1;  // 1 for the job's first
  PartPlace place;
  std::string_view text;  // as engraved
  // The first part of its load: the tool comes from a stop, where the operator may
  // have moved it anywhere. Otherwise it comes from the part before, at the safe Z.
  bool after_stop = true;
};

class StepSink {
 public:
  virtual ~StepSink() = default;
  virtual void Begin() = 0;
  virtual void Stop(const StopStep& stop) = 0;
  virtual void Part(const PartStep& part) = 0;
  virtual void End() = 0;
};

// Calls the sink for every step of the job, in order.
void WalkJobSteps(const PreparedJob& job, StepSink& sink);

}  // namespace serial_engraver
