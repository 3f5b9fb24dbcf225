/*
 * Walks a prepared job in this order: Begin, a first stop, then each load's parts each followed by
 * a stop, then End. One PlateTexts cursor advances once per part, so each stop's next load takes
 * its first text from where the cursor stands.
 */
#include "generator/JobSteps.h"

#include <algorithm>

#include "generator/PlateTexts.h"

namespace serial_engraver {
namespace {

// The load whose first part is `first_part`, whose text `next_text` is.
LoadStep LoadOf(const PreparedJob& job, int load, int first_part, std::string_view next_text) {
  LoadStep step;
  step.load = load;
  step.load_count = job.fixture.LoadsFor(job.plate_count);
  step.first_part = first_part;
  // These are the parts left from first_part on, capped at the fixture's slots. With 4 slots and
  // 10 plates, the load starting at part 9 holds min(4, 10 - 9 + 1) = 2.
  step.parts = std::min(job.fixture.PartsPerLoad(), job.plate_count - first_part + 1);
  step.first_text = next_text;
  if (job.fixture.IsFixture()) {
    step.last_text = job.PlateText(first_part + step.parts - 1);
  }
  return step;
}

}  // namespace

void WalkJobSteps(const PreparedJob& job, StepSink& sink) {
  const int loads = job.fixture.LoadsFor(job.plate_count);
  // The next part's text; after a load's last part, the next load's first.
  PlateTexts text(job);
  sink.Begin();
  StopStep first;
  first.first = true;
  first.has_next = loads > 0;
  if (first.has_next) {
    first.next = LoadOf(job, 1, 1, text.Text());
  }
  sink.Stop(first);
  int part = 1;
  for (int load = 1; load <= loads; ++load) {
    const int parts = std::min(job.fixture.PartsPerLoad(), job.plate_count - part + 1);
    for (int i = 0; i < parts; ++i, ++part, text.Next()) {
      sink.Part({part, job.fixture.PlaceOf(part), text.Text(), i == 0});
    }
    StopStep stop;
    stop.has_next = load < loads;
    if (stop.has_next) {
      stop.next = LoadOf(job, load + 1, part, text.Text());
    }
    sink.Stop(stop);
  }
  sink.End();
}

}  // namespace serial_engraver
