// The file's size and SHA-256 as the log records them.
#include "joblog/FileDigest.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/ScratchFolderTest.h"

namespace serial_engraver::joblog {
namespace {

TEST(FileDigest, MatchesTheStandardTestVectors) {
  EXPECT_EQ(DigestBytes("").sha256,
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(DigestBytes("abc").sha256,
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

class FileDigestOnDisk : public testing_support::ScratchFolderTest {};

TEST_F(FileDigestOnDisk, ReadsTheWholeFileBack) {
  // Larger than the read buffer, so the pieces must be joined in order.
  std::string content;
  for (int i = 0; i < 200000; ++i) {
    content += static_cast<char>('0' + i % 10);
  }
  content += "\r\n";
  std::ofstream(folder_ / "job.gc", std::ios::binary) << content;
  const auto digest = DigestFile(folder_ / "job.gc");
  ASSERT_TRUE(digest.ok());
  EXPECT_EQ(digest.value().size, static_cast<std::int64_t>(content.size()));
  EXPECT_EQ(digest.value().sha256, DigestBytes(content).sha256);
}

TEST_F(FileDigestOnDisk, AMissingFileIsReported) {
  const auto digest = DigestFile(folder_ / "gone.gc");
  ASSERT_FALSE(digest.ok());
  EXPECT_NE(digest.error().detail.find("gone.gc"), std::string::npos);
}

}  // namespace
}  // namespace serial_engraver::joblog
