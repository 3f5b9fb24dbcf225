// Test helper: writes a job's program and splits it into lines at CR LF.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include <variant>

#include "generator/JobOptions.h"
#include "generator/PrepareJob.h"
#include "generator/ProgramWriter.h"

namespace serial_engraver::testing_support {

// A job with the window's load defaults and the given number and count.
inline JobSettings DefaultJob(std::string start, std::string count) {
  JobSettings settings;
  settings.startingnumber = std::move(start);
  settings.platecount = std::move(count);
  return settings;
}

// The job as START prepares it; the entries must be within the limits.
inline PreparedJob Prepared(const JobSettings& settings) { return std::get<PreparedJob>(PrepareJob(settings)); }

inline std::string ProgramText(const JobSettings& settings) {
  std::ostringstream out;
  WriteProgram(out, Prepared(settings));
  return out.str();
}

// The lines of a program; fails the caller's expectations through an empty result
// when a line does not end in CR LF.
inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t end = text.find("\r\n", begin);
    if (end == std::string::npos) {
      return {};
    }
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 2;
  }
  return lines;
}

}  // namespace serial_engraver::testing_support
