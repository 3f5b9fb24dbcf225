// Test helpers: a job with the defaults, prepared as START prepares it, its
// program as text and as lines.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "generator/JobOptions.h"
#include "generator/PrepareJob.h"
#include "generator/ProgramWriter.h"
#include "toolpath/ProgramLines.h"

namespace serial_engraver::testing_support {

// A job with the window's load defaults and the given number and count.
inline JobSettings DefaultJob(std::string start, std::string count) {
  JobSettings settings;
  settings.starting_number = std::move(start);
  settings.plate_count = std::move(count);
  return settings;
}

// The same job in the standard profile's file as first written (--classic).
inline JobSettings ClassicJob(std::string start, std::string count) {
  JobSettings settings = DefaultJob(std::move(start), std::move(count));
  settings.classic = true;
  return settings;
}

// The job as START prepares it; the entries must be within the limits.
inline PreparedJob Prepared(const JobSettings& settings) {
  return std::get<PreparedJob>(PrepareJob(settings));
}

inline std::string ProgramText(const JobSettings& settings) {
  std::ostringstream out;
  WriteProgram(out, Prepared(settings));
  return out.str();
}

// The lines of the job's program, each without its ending, cut as the toolpath
// reader cuts them (the CR LF endings themselves are checked by ProgramWriterTest).
inline std::vector<std::string> ProgramLines(const JobSettings& settings) {
  const std::string text = ProgramText(settings);
  const std::vector<std::string_view> lines = toolpath::SplitLines(text);
  return {lines.begin(), lines.end()};
}

}  // namespace serial_engraver::testing_support
