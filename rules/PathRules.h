// The text operations behind the output location: cleaning a file name, composing
// the output path, shortening a directory for display, and the root of a drive
// selector entry. No file system access. Lengths count characters (UTF-8 code
// points), not bytes.
#pragma once

#include <string>
#include <string_view>

namespace serial_engraver {

// The host's path separator, used by every path operation.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// Drops the nine characters a file name may not hold: / \ : * ? " < > |
[[nodiscard]] std::string SanitizeFileName(std::string_view name);

// The directory, one separator, and the name; the separator is added even when the
// directory already ends in one or the name is empty.
[[nodiscard]] std::string ComposeOutputPath(std::string_view directory, std::string_view name);

// Paths longer than 50 characters become their first 23 characters, "...." and their
// last 23 characters (50 in all); shorter ones come back unchanged.
[[nodiscard]] std::string AbbreviatePath(std::string_view path);

// The characters of a drive selector entry before its first space, then the separator:
// "c: [SYSTEM]" gives "c:\" on Windows.
[[nodiscard]] std::string DriveRootPath(std::string_view entry);

}  // namespace serial_engraver
