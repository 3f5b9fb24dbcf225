// The size and SHA-256 of a file as it lies on disk, read back after writing, so
// that the log holds what a controller will actually be given.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "joblog/LogError.h"

namespace serial_engraver::joblog {

struct FileDigest {
  std::int64_t size = 0;  // bytes
  std::string sha256;     // 64 lower-case hex digits
};

[[nodiscard]] LogResult<FileDigest> DigestFile(const std::filesystem::path& path);

// SHA-256 of bytes held in memory, in the same form.
[[nodiscard]] FileDigest DigestBytes(std::string_view bytes);

}  // namespace serial_engraver::joblog
