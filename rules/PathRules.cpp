/*
 * Pure string helpers for the output path: a character filter for file names, plain concatenation
 * with the host separator, a middle cut for long paths, and a drive root taken from a selector
 * entry. Lengths are counted in UTF-8 characters, found by their start bytes.
 */
#include "rules/PathRules.h"

#include <vector>

namespace serial_engraver {
namespace {

constexpr std::string_view kForbiddenInFileName = "/\\:*?\"<>|";
constexpr std::size_t kLongestShownPath = 50;
constexpr std::size_t kShownEnd = 23;
constexpr std::string_view kEllipsis = "....";

// Byte offsets at which each UTF-8 character starts.
std::vector<std::size_t> CharacterStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Bytes of the form 10xxxxxx continue a character; every other byte, a malformed one included,
    // counts as a start.
    if ((byte & 0xC0U) != 0x80U) {  // not a continuation byte
      starts.push_back(i);
    }
  }
  return starts;
}

}  // namespace

std::string SanitizeFileName(std::string_view name) {
  std::string clean;
  clean.reserve(name.size());
  for (const char c : name) {
    if (kForbiddenInFileName.find(c) == std::string_view::npos) {
      clean += c;
    }
  }
  return clean;
}

std::string ComposeOutputPath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  path += kPathSeparator;
  path += name;
  return path;
}

std::string AbbreviatePath(std::string_view path) {
  const std::vector<std::size_t> starts = CharacterStarts(path);
  if (starts.size() <= kLongestShownPath) {
    return std::string(path);
  }
  // With 60 characters, starts[23] is where the 24th begins, so 23 are kept. starts[37] begins the
  // last 23, giving 23 + 4 + 23 = 50.
  std::string shown(path.substr(0, starts[kShownEnd]));
  shown += kEllipsis;
  shown += path.substr(starts[starts.size() - kShownEnd]);
  return shown;
}

std::string DriveRootPath(std::string_view entry) {
  // With no space, find gives npos and the whole entry is kept.
  std::string root(entry.substr(0, entry.find(' ')));
  root += kPathSeparator;
  return root;
}

}  // namespace serial_engraver
