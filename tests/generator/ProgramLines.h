// Test helper: writes a job's program and splits it into lines at CR LF.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "generator/Dimensions.h"
#include "generator/JobOptions.h"
#include "generator/ProgramWriter.h"

namespace serial_engraver::testing_support {

// A job with the window's load defaults and the given number and count.
inline JobSettings DefaultJob(std::string start, std::string count) {
  JobSettings settings;
  settings.startingnumber = std::move(start);
  settings.platecount = std::move(count);
  return settings;
}

inline std::string ProgramText(JobSettings settings) {
  settings.textheight = ApplyMinimumHeight(settings.textheight);
  settings.textheight = DeriveDimensions(settings);
  std::ostringstream out;
  WriteProgram(out, settings);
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
