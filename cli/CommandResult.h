// What one run of the command line did, kept as values while it runs, and
// written at its end as the one JSON object of --result json: for a job its
// number in the log, the log, the program's file, size and SHA-256 and every
// part's load, slot and text; for a refusal or a failure the exit status, the
// reason's name and the sentence printed for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandLine.h"
#include "generator/PreparedJob.h"
#include "joblog/FileDigest.h"
#include "joblog/LogImport.h"

namespace serial_engraver {

class MessageRecorder;

// Where a part of a job is engraved: the load (one fixture's fill between
// stops) and its slot in the fixture.
struct ResultPart {
  int load = 0;
  int slot = 0;
  std::string text;
};

// Part n (1 for the first) of a job: its load and slot in the job's fixture (a
// job without one puts every part in a load of its own, in slot 1).
[[nodiscard]] ResultPart PartPlacement(const PreparedJob& job, int part, std::string text);

struct ResultProgram {
  std::string file;  // its absolute path (ResultFileName), or "-" for standard output
  std::optional<joblog::FileDigest> digest;  // of the bytes written; none for --no-log
};

struct CommandResult {
  // What a run that ends well did: "written", "void", "released", "imported",
  // "log-made", "exported"; empty for --help and --version, which answer nothing.
  std::string outcome;
  // The reason's name for a refusal or a failure, and where its sentence starts
  // in what went to standard error.
  std::string problem;
  std::size_t message_from = 0;
  const MessageRecorder* recorder = nullptr;  // standard error, kept
  // The program, its picture or the CSV goes to standard output: the answer goes
  // to standard error, after the messages.
  bool to_standard_error = false;

  // A job that passed its checks: these are written, missing ones as null.
  bool job_checked = false;
  std::optional<std::int64_t> job;  // the job's number in the log
  std::optional<std::string> log;   // the log, a server named without its password
  std::optional<ResultProgram> program;
  std::vector<ResultPart> parts;

  // --void and --release: the job's state now, and why. --log-import and
  // --log-export: the station's file or the CSV.
  std::optional<std::string> state;
  std::optional<std::string> reason;
  std::vector<std::int64_t> plates;  // --void --plates: the plates marked void

  std::optional<std::string> file;
  std::optional<bool> made;  // --create-log: a new log was made (false: one was there)
  std::vector<joblog::ImportedJob> imported;
  std::vector<std::int64_t> clashing;  // --log-import: the file's jobs that repeat numbers

  // A refusal or failure named `name`, whose sentence is written next.
  void Problem(std::string_view name);
};

// A file as the answer names it, as the log records it: its absolute path (no
// link followed), or "-" for standard output.
[[nodiscard]] std::string ResultFileName(const std::string& path);

// The log as the answer names it: its path, or a server as "user@host:port/db".
[[nodiscard]] std::string ResultLogName(const std::filesystem::path& log);

// The object on one line, without its line end. `message` is the sentence.
[[nodiscard]] std::string ResultJson(const CommandResult& result, ExitStatus status,
                                     std::string_view message);

}  // namespace serial_engraver
