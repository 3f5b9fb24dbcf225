// The file's size and SHA-256 as the log records them.
#include "joblog/FileDigest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>

namespace serial_engraver::joblog {
namespace {

TEST(FileDigest, MatchesTheStandardTestVectors) {
  EXPECT_EQ(DigestBytes("").sha256,
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(DigestBytes("abc").sha256,
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// Written in pieces of every size, so the pieces must be joined in order: less
// than one of the buffer's chunks (hashed where it is written), exactly one, and
// many, with the last one part full (hashed on another thread as the next fills).
class DigestingBufferSizes : public testing::TestWithParam<std::size_t> {};

TEST_P(DigestingBufferSizes, PassesEveryByteOnAndDigestsThemInOrder) {
  std::string content;
  for (std::size_t i = 0; i < GetParam(); ++i) {
    content += static_cast<char>('0' + (i * 7 + i / 4096) % 43);
  }
  std::ostringstream target;
  DigestingBuffer digesting(*target.rdbuf());
  std::ostream out(&digesting);
  for (std::size_t at = 0, piece = 1; at < content.size(); at += piece, piece = piece * 3 % 4097) {
    out.write(content.data() + at, static_cast<std::streamsize>(std::min(piece, content.size() - at)));
  }
  out.put('!');
  out.flush();
  const FileDigest digest = digesting.Finish();
  EXPECT_EQ(target.str(), content + "!");
  EXPECT_EQ(digest.size, static_cast<std::int64_t>(content.size() + 1));
  EXPECT_EQ(digest.sha256, DigestBytes(content + "!").sha256);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DigestingBufferSizes,
                         testing::Values(0, 200000, 256 * 1024 - 1, 3 * 1024 * 1024 + 12345));

// Flushed part-way again and again while full chunks are still being hashed: each
// part-full chunk must be hashed after every chunk before it.
TEST(DigestingBuffer, FlushesBetweenFullChunksKeepTheBytesInOrder) {
  std::string content;
  for (std::size_t i = 0; i < 5 * 1024 * 1024 + 777; ++i) {
    content += static_cast<char>('a' + (i * 13 + i / 9973) % 26);
  }
  std::ostringstream target;
  DigestingBuffer digesting(*target.rdbuf());
  std::ostream out(&digesting);
  for (std::size_t at = 0, piece = 700 * 1024; at < content.size(); at += piece) {
    out.write(content.data() + at, static_cast<std::streamsize>(std::min(piece, content.size() - at)));
    out.flush();
  }
  const FileDigest digest = digesting.Finish();
  EXPECT_EQ(target.str(), content);
  EXPECT_EQ(digest.sha256, DigestBytes(content).sha256);
}

// A file's digest read back from its descriptor as it grows (here in two steps,
// the first mid-piece), larger than one piece read; a descriptor that cannot be
// read gives why, and so does a file shorter than its writer said.
TEST(DigestOfFile, ReadsTheFileAsItGrowsUntilItIsComplete) {
  std::string content;
  for (std::size_t i = 0; i < 2 * 1024 * 1024 + 99; ++i) {
    content += static_cast<char>('A' + i % 23);
  }
  FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(std::fwrite(content.data(), 1, content.size(), file), content.size());
  ASSERT_EQ(std::fflush(file), 0);
  const auto whole = static_cast<std::int64_t>(content.size());
  const auto grows = [whole](std::int64_t read) -> std::optional<std::int64_t> {
    if (read < 700000) {
      return 700000;
    }
    return read < whole ? std::optional(whole) : std::nullopt;
  };
  const auto digest = DigestOfFile(fileno(file), grows);
  ASSERT_TRUE(std::holds_alternative<FileDigest>(digest));
  EXPECT_EQ(std::get<FileDigest>(digest).size, whole);
  EXPECT_EQ(std::get<FileDigest>(digest).sha256, DigestBytes(content).sha256);
  const auto said_longer = [whole](std::int64_t read) -> std::optional<std::int64_t> {
    return read < whole + 10 ? std::optional(whole + 10) : std::nullopt;
  };
  EXPECT_EQ(std::get<int>(DigestOfFile(fileno(file), said_longer)), EIO);
  std::fclose(file);
  EXPECT_EQ(std::get<int>(DigestOfFile(-1, grows)), EBADF);
}

// A target that takes the first `room` bytes and no more, as a full disk does.
class FullTarget : public std::streambuf {
 public:
  explicit FullTarget(std::size_t room) : room_(room) {}

 protected:
  std::streamsize xsputn(const char*, std::streamsize count) override {
    const auto taken = std::min(static_cast<std::size_t>(count), room_);
    room_ -= taken;
    return static_cast<std::streamsize>(taken);
  }
  int_type overflow(int_type c) override { return xsputn(nullptr, 1) == 1 ? c : traits_type::eof(); }

 private:
  std::size_t room_;
};

TEST(DigestingBuffer, AFailedTargetFailsTheStream) {
  FullTarget target(600 * 1024);
  DigestingBuffer digesting(target);
  std::ostream out(&digesting);
  const std::string megabyte(1024 * 1024, 'x');
  out.write(megabyte.data(), static_cast<std::streamsize>(megabyte.size()));
  out.flush();
  EXPECT_FALSE(out) << "a write the target could not take must show in the stream";
}

}  // namespace
}  // namespace serial_engraver::joblog
