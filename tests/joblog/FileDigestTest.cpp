// The file's size and SHA-256 as the log records them.
#include "joblog/FileDigest.h"

#include <gtest/gtest.h>

#include <algorithm>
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

TEST(DigestingBuffer, PassesEveryByteOnAndDigestsThemInOrder) {
  // Written in pieces of every size, so the pieces must be joined in order.
  std::string content;
  for (int i = 0; i < 200000; ++i) {
    content += static_cast<char>('0' + i % 10);
  }
  content += "\r\n";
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

}  // namespace
}  // namespace serial_engraver::joblog
