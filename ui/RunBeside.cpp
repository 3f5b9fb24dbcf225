#include "ui/RunBeside.h"

#include <QThreadPool>

namespace serial_engraver {
namespace {

// At most this many waits on the job log at once; each view asks one thing at a
// time, so these are never all taken in normal use.
constexpr int kWorkers = 8;

QThreadPool& Workers() {
  // Never destroyed: destroying a pool waits for its threads, and a read stuck on
  // a server that never answers would keep the closed program in memory until
  // its connection gave up. What it was reading for is gone by then.
  static auto* const pool = [] {
    auto* made = new QThreadPool;
    made->setMaxThreadCount(kWorkers);
    return made;
  }();
  return *pool;
}

}  // namespace

void StartBesideEventLoop(std::function<void()> work) { Workers().start(std::move(work)); }

}  // namespace serial_engraver
