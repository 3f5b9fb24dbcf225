#include "toolpath/ProgramLines.h"

#include <cstddef>

namespace serial_engraver::toolpath {

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  // About 20 characters a line in these programs; avoids most regrowth on big files.
  lines.reserve(text.size() / 16 + 1);
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) {
      end = text.size();
    }
    std::string_view line = text.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    lines.push_back(line);
    begin = next;
  }
  return lines;
}

}  // namespace serial_engraver::toolpath
