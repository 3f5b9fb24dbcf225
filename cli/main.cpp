// serial-engraver-cli: writes an engraving program from the command line.
#include <csignal>
#include <iostream>
#include <string_view>
#include <vector>

#include "cli/CommandLine.h"

int main(int argc, char** argv) {
  // Past a file size limit, report the failed write instead of dying half-way.
  std::signal(SIGXFSZ, SIG_IGN);
  std::ios::sync_with_stdio(false);
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  return static_cast<int>(serial_engraver::RunCommandLine(args, std::cout, std::cerr));
}
