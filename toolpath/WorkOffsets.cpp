/*
 * Maps work offsets to their G words through one table indexed by the enum's value, and maps back
 * by searching that table.
 */
#include "toolpath/WorkOffsets.h"

namespace serial_engraver::toolpath {
namespace {

constexpr std::array<std::string_view, kWorkOffsetCount> kWords{
    "G54", "G55", "G56", "G57", "G58", "G59", "G59.1", "G59.2", "G59.3"};

}  // namespace

std::string_view WorkOffsetWord(WorkOffset offset) {
  return kWords[static_cast<std::size_t>(offset)];
}

std::optional<WorkOffset> WorkOffsetOfCode(std::string_view code) {
  for (std::size_t i = 0; i < kWords.size(); ++i) {
    // The leading G is dropped before comparing, so "59.1" matches but "G59.1" does not.
    if (kWords[i].substr(1) == code) {
      return static_cast<WorkOffset>(i);
    }
  }
  return std::nullopt;
}

}  // namespace serial_engraver::toolpath
