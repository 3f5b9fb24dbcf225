// Work that may wait on the job log (a registry on a server that does not
// answer, a log file another program keeps locked) runs here on a worker thread,
// beside the window's event loop, so that the window keeps drawing and taking
// keys meanwhile. The result comes back on the thread of the object that asked,
// through its event loop; an object destroyed meanwhile gets nothing, so a late
// answer never reaches a closed window.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <functional>
#include <memory>
#include <utility>

namespace serial_engraver {

// Starts work on one of the job log's worker threads. Not the application's
// shared pool: reads stuck on a server that never answers must not hold up other
// work, and leaving the program does not wait for them.
void StartBesideEventLoop(std::function<void()> work);

// Runs work on a worker thread and then done(result) on receiver's thread,
// unless receiver was destroyed first: the result is then dropped.
template <typename Result>
void RunBeside(QObject* receiver, std::function<Result()> work,
               std::function<void(Result)> done) {
  auto promise = std::make_shared<QPromise<Result>>();
  auto* watcher = new QFutureWatcher<Result>(receiver);
  QObject::connect(watcher, &QFutureWatcherBase::finished, receiver,
                   [watcher, done = std::move(done)] {
                     watcher->deleteLater();
                     if (watcher->future().resultCount() > 0) {
                       done(watcher->future().takeResult());
                     }
                   });
  watcher->setFuture(promise->future());
  promise->start();
  StartBesideEventLoop([promise, work = std::move(work)] {
    promise->addResult(work());
    promise->finish();
  });
}

}  // namespace serial_engraver
