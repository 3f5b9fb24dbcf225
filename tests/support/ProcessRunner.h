// Test helper: runs the built serial-engraver-cli as its own process and captures
// its exit status, standard output and standard error.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/FileText.h"

namespace serial_engraver::testing_support {

struct ProcessResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

// prefix runs in the shell before the command, e.g. "ulimit -f 8;". out_redirect,
// when given, replaces the capture of standard output (e.g. ">/dev/full", ">&-").
inline ProcessResult RunCli(const std::vector<std::string>& args, const std::string& prefix = "",
                            const std::string& out_redirect = "") {
  // Each run has its own scratch folder: CTest runs tests in parallel.
  std::string pattern =
      (std::filesystem::temp_directory_path() / "serial-engraver-cli-run.XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    return {};
  }
  const std::filesystem::path scratch = pattern;
  // A home of its own: a run never reads or adds to the real job log, and runs
  // never see each other's jobs. Tests of the log name it with --log.
  std::string command = prefix + " XDG_DATA_HOME=" + ShellQuoted((scratch / "data").string()) +
                        " HOME=" + ShellQuoted((scratch / "home").string()) + " " +
                        ShellQuoted(SERIAL_ENGRAVER_CLI_PATH);
  for (const std::string& arg : args) {
    command += " " + ShellQuoted(arg);
  }
  command += " " +
             (out_redirect.empty() ? ">" + ShellQuoted((scratch / "out").string()) : out_redirect) +
             " 2>" + ShellQuoted((scratch / "err").string());
  const int raw = std::system(("sh -c " + ShellQuoted(command)).c_str());
  ProcessResult result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = ReadWhole(scratch / "out");
  result.err = ReadWhole(scratch / "err");
  std::filesystem::remove_all(scratch);
  return result;
}

}  // namespace serial_engraver::testing_support
