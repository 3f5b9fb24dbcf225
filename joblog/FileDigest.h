// The size and SHA-256 of a program, so that the log holds exactly what went out:
// taken from the bytes as they go to a stream, or read back from the program's new
// file before it is put in place, where no other run can reach it (the file read
// back once in place could already hold another run's program).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <streambuf>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

#include "joblog/LogError.h"

namespace serial_engraver::joblog {

struct FileDigest {
  std::int64_t size = 0;  // bytes
  std::string sha256;     // 64 lower-case hex digits
};

// SHA-256 of bytes held in memory, in the same form.
[[nodiscard]] FileDigest DigestBytes(std::string_view bytes);

// Given how many bytes were read, waits until the file holds more and gives how
// many it holds then; nothing once it is complete and all of it was read.
using FileGrowth = std::function<std::optional<std::int64_t>(std::int64_t read)>;

// The size and SHA-256 of what the open file fd holds, read from its start (it
// must be open for reading) as it grows, until growth says it is complete; or the
// errno of a read that failed. For a file no other program can reach (this
// program's unnamed new file), what it holds is exactly what was written.
[[nodiscard]] std::variant<FileDigest, int> DigestOfFile(int fd, const FileGrowth& growth);

// A stream buffer that passes everything on to another and keeps the size and
// SHA-256 of what passed: the digest of a program on its way to its file or to
// standard output.
//
// The bytes are gathered into chunks. A full chunk goes on to the target and is
// hashed on another thread while the writer fills the next, so that a large
// program's hash costs no time of the writer's own; that one thread hashes every
// chunk, started at the first full one: a program smaller than a chunk is hashed
// where it is written, with no thread at all.
class DigestingBuffer : public std::streambuf {
 public:
  explicit DigestingBuffer(std::streambuf& target);
  ~DigestingBuffer() override;
  DigestingBuffer(const DigestingBuffer&) = delete;
  DigestingBuffer& operator=(const DigestingBuffer&) = delete;

  // The digest of everything written so far; call once, at the end, after the
  // stream was flushed.
  [[nodiscard]] FileDigest Finish();

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  class Hash;
  // Passes the gathered bytes on and hashes them; false when the target took
  // fewer than all of them.
  bool PassOn();
  // Hands the full chunk in hashing_ to the hashing thread, started at the first.
  void HashBeside();
  void WaitForHash();
  void StopHashing();
  void HashChunks();  // the hashing thread

  std::streambuf& target_;
  std::unique_ptr<Hash> hash_;
  std::int64_t size_ = 0;
  // Chunks of kChunk bytes, left unfilled: a small program touches only the
  // pages it writes, and the second chunk is made only for a program larger than one.
  std::unique_ptr<char[]> filling_;  // the put area
  std::unique_ptr<char[]> hashing_;  // the chunk the other thread hashes
  std::thread hasher_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool chunk_waiting_ = false;  // hashing_ holds a chunk not hashed yet
  bool stop_ = false;
};

}  // namespace serial_engraver::joblog
