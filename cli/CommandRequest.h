// What one command line asks for, once read and checked: the job's settings and
// where its program, its picture and its record go.
#pragma once

#include <optional>
#include <stdexcept>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "generator/JobSettings.h"

namespace serial_engraver {

struct CommandRequest {
  JobSettings settings;
  // --z as given; without it the job takes its controller's convention
  // (DefaultZDirectionFor), once every option is read.
  std::optional<ZDirection> zdirection;
  std::optional<std::string> output;      // the program's file; "-" for standard output
  std::optional<std::string> preview;     // the picture's file; "-" for standard output
  std::optional<std::string> log;         // the job log, when not the default one
  std::optional<std::string> slots_file;  // --slots: the file the fixture's slots were read from
  std::optional<std::string> serials_file;    // --serials: the list's file; "-" for standard input
  std::optional<std::string> serials_column;  // --serials-column: the CSV column of the serials
  std::optional<std::string> log_export;  // write the whole log here as CSV, and nothing else
  std::optional<std::string> log_import;  // copy this job log file into the --log server, and nothing else
  std::optional<std::string> void_job;     // mark this logged job void, and nothing else
  std::optional<std::string> release_job;  // free this reserved or failed job's serials, and nothing else
  std::optional<std::string> void_reason;  // why (for --void or --release)
  std::vector<std::int64_t> void_plates;   // --plates: void these plates of --void's job alone
  bool export_texts = false;               // --texts: export a row per text, not per job
  bool create_log = false;  // make the log (named with --log, or the usual one) if it is not there
  bool no_log = false;                    // keep this job out of the log (still checked)
  bool allow_repeat = false;              // engrave serials a logged job engraved before
  bool help = false;
  bool version = false;
  // --result: "json" answers with one JSON object at the end (CommandResult.h).
  std::optional<std::string> result;
};

// A command line that asks for something the program will not do; what() says
// why. Nothing is written.
class Refusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  // A refusal --result json names by its own problem, not as a usage fault.
  Refusal(const std::string& what, std::string_view problem)
      : std::runtime_error(what), problem_(problem) {}
  [[nodiscard]] std::string_view problem() const { return problem_; }

 private:
  std::string_view problem_ = "Usage";  // a name from a table, never a given text
};

}  // namespace serial_engraver
