#include "toolpath/Toolpath.h"

#include <ios>
#include <iterator>
#include <string>
#include <vector>

#include "toolpath/Block.h"
#include "toolpath/Machine.h"
#include "toolpath/ProgramLines.h"

namespace serial_engraver::toolpath {

Toolpath ReadToolpath(std::string_view program, const Point3& machine_zero,
                      const WorkOffsets& offsets) {
  const std::vector<std::string_view> lines = SplitLines(program);
  // Every line is parsed, run or not, so a damaged line in an unused part of the
  // file is reported too; each block is parsed once however often it is called.
  std::vector<Block> blocks;
  blocks.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    blocks.push_back(ParseBlock(lines[i], static_cast<int>(i + 1)));
  }
  return RunProgram(lines, blocks, machine_zero, offsets);
}

Toolpath ReadToolpath(std::istream& program) {
  std::string text{std::istreambuf_iterator<char>(program), std::istreambuf_iterator<char>()};
  if (program.bad()) {
    throw std::ios_base::failure("reading the program failed");
  }
  return ReadToolpath(std::string_view(text));
}

}  // namespace serial_engraver::toolpath
