// Why the job log could not be read or written, as a value: each front end puts
// the reason into its own words, and adds the detail (path, SQLite's or the
// system's message).
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace serial_engraver::joblog {

enum class LogProblem {
  NoLocation,     // no log was named and there is no home folder to keep the default one in
  FolderNotMade,  // the log's folder is missing and could not be made
  CannotOpen,     // the file could not be opened (no permission, not a file)
  Corrupt,        // not an SQLite database, or a damaged one: left as it is
  NotAJobLog,     // an empty file, or a database of some other program: left as it is
  HardLinked,     // the log file has more than one name: each would keep its own write-ahead file
  Missing,        // there is no log at the path (for reading it, not for a job)
  NoSuchJob,      // the log has no job of that number in the state asked for
  NewerVersion,   // written by a newer version of this program
  Busy,           // still locked by another program after waiting
  Cancelled,      // the wait for a locked log was stopped by the operator
  DiskFull,
  ReadOnly,  // the file or its folder cannot be written
  UnreadableAddress,  // the server's address cannot be read (its form); it is not repeated
  NoDatabase,         // the server's address names no database
  ServerUnreachable,  // the log's server could not be reached, or the connection was lost
  ServerRefused,      // the log's server would not let this user in or do what was asked
  NoRegistry,         // the server has no registry tables, and this user may not make them
  Failed,    // any other failure; the detail tells
};

struct LogError {
  LogProblem problem = LogProblem::Failed;
  std::string detail;
};

// The name of a problem for logs and tests: "Corrupt", "Busy", ...
[[nodiscard]] const char* ProblemName(LogProblem problem);

// A value or the reason there is none.
template <typename T>
class [[nodiscard]] LogResult {
 public:
  LogResult(T value)
      : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit by design
  LogResult(LogError error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT

  [[nodiscard]] bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  [[nodiscard]] T& value() { return std::get<0>(state_); }
  [[nodiscard]] const T& value() const { return std::get<0>(state_); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  [[nodiscard]] const LogError& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, LogError> state_;
};

}  // namespace serial_engraver::joblog
