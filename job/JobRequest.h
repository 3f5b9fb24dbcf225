// What one press of START or one command line asks the job pipeline for: the
// operator's entries, where the program (and, from the command line, a picture of
// the first plate) goes, and which job log guards and records the serials.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <stop_token>

#include "generator/JobSettings.h"
#include "joblog/BusyWait.h"

namespace serial_engraver::job {

// Where one product goes: a file replaced in one step, or a stream (standard
// output) when stream is set.
struct Destination {
  std::filesystem::path file;
  std::ostream* stream = nullptr;

  [[nodiscard]] static Destination File(std::filesystem::path path) { return {std::move(path)}; }
  [[nodiscard]] static Destination Stream(std::ostream& out) { return {{}, &out}; }
};

struct JobRequest {
  JobSettings entries;
  std::optional<Destination> program;  // nothing: only a picture is made
  std::optional<Destination> picture;  // an SVG picture of the first plate
  // The job log; nothing when there is no home folder to keep the default one in.
  std::optional<std::filesystem::path> log;
  // The log may be made when it is not there: the usual log, made on first use.
  // A log named on purpose is not (a missing one refuses the job): it is made
  // only when the operator asks for it (job/CreateLog).
  bool make_missing_log = false;
  bool record = true;         // add the written job to the log (it is checked either way)
  bool allow_repeat = false;  // serials a logged job engraved are written again, with a note
  // Asked to stop: a wait for a job log that another program keeps locked ends at once.
  std::stop_token stop;
  // Called once (from the thread running the job) when the log has been locked
  // for a second, so that the front end can say what it waits for.
  std::function<void()> waiting;
  // How long a log that another program keeps locked is waited for before the
  // job is refused.
  std::chrono::milliseconds log_wait = joblog::kBusyTimeout;
};

// The log a front end uses: the one it was given, else the default location;
// nothing when neither exists (no home folder).
[[nodiscard]] std::optional<std::filesystem::path> LogPathFor(
    const std::optional<std::filesystem::path>& given);

}  // namespace serial_engraver::job
