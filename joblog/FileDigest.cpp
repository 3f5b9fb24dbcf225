#include "joblog/FileDigest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace serial_engraver::joblog {
namespace {

struct ContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// SHA-256 through libcrypto's message digest interface.
class Sha256 {
 private:
  // The digest needs nothing of the system's OpenSSL configuration (providers,
  // engines), whose reading would cost every job its time; nor its clean-up at
  // exit, which would only give back memory the ending process gives back anyway.
  static EVP_MD_CTX* NewContext() {
    static const bool started =
        OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG | OPENSSL_INIT_NO_ATEXIT, nullptr) == 1;
    (void)started;
    return EVP_MD_CTX_new();
  }

 public:
  Sha256() : context_(NewContext()) {
    if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1) {
      throw std::runtime_error("SHA-256 is not available from libcrypto");
    }
  }
  void Update(const char* data, std::size_t size) { EVP_DigestUpdate(context_.get(), data, size); }
  std::string HexDigest() {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(context_.get(), digest.data(), &length);
    constexpr std::string_view kHex = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
      text += kHex[digest[i] >> 4];
      text += kHex[digest[i] & 0xF];
    }
    return text;
  }

 private:
  std::unique_ptr<EVP_MD_CTX, ContextFree> context_;
};

}  // namespace

class DigestingBuffer::Hash : public Sha256 {};

namespace {

// Large enough that handing a chunk over costs nothing beside hashing it, small
// enough that the two chunks add little to a job's memory.
constexpr std::size_t kChunk = 256 * 1024;

}  // namespace

DigestingBuffer::DigestingBuffer(std::streambuf& target)
    : target_(target),
      hash_(std::make_unique<Hash>()),
      filling_(std::make_unique_for_overwrite<char[]>(kChunk)) {
  setp(filling_.get(), filling_.get() + kChunk);
}

DigestingBuffer::~DigestingBuffer() { StopHashing(); }

void DigestingBuffer::HashChunks() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return chunk_waiting_ || stop_; });
    if (!chunk_waiting_) {
      return;
    }
    lock.unlock();
    hash_->Update(hashing_.get(), kChunk);
    lock.lock();
    chunk_waiting_ = false;
    changed_.notify_all();
  }
}

void DigestingBuffer::HashBeside() {
  if (!hasher_.joinable()) {
    try {
      hasher_ = std::thread([this] { HashChunks(); });
    } catch (const std::system_error&) {  // no thread to be had: hash it here
      hash_->Update(hashing_.get(), kChunk);
      return;
    }
  }
  {
    const std::lock_guard lock(mutex_);
    chunk_waiting_ = true;
  }
  changed_.notify_all();
}

void DigestingBuffer::WaitForHash() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !chunk_waiting_; });
}

void DigestingBuffer::StopHashing() {
  if (!hasher_.joinable()) {
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  hasher_.join();
}

bool DigestingBuffer::PassOn() {
  const std::streamsize count = pptr() - pbase();
  if (count == 0) {
    return true;
  }
  if (target_.sputn(pbase(), count) != count) {
    return false;
  }
  size_ += count;
  WaitForHash();  // SHA-256 takes the chunks in order
  const auto length = static_cast<std::size_t>(count);
  if (length == kChunk) {
    filling_.swap(hashing_);
    if (!filling_) {
      filling_ = std::make_unique_for_overwrite<char[]>(kChunk);
    }
    HashBeside();
  } else {
    hash_->Update(pbase(), length);
  }
  setp(filling_.get(), filling_.get() + kChunk);
  return true;
}

DigestingBuffer::int_type DigestingBuffer::overflow(int_type c) {
  if (!PassOn()) {
    return traits_type::eof();
  }
  if (traits_type::eq_int_type(c, traits_type::eof())) {
    return traits_type::not_eof(c);
  }
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int DigestingBuffer::sync() { return PassOn() ? target_.pubsync() : -1; }

FileDigest DigestingBuffer::Finish() {
  PassOn();
  WaitForHash();
  StopHashing();
  return {size_, hash_->HexDigest()};
}

FileDigest DigestBytes(std::string_view bytes) {
  Sha256 hash;
  hash.Update(bytes.data(), bytes.size());
  return {static_cast<std::int64_t>(bytes.size()), hash.HexDigest()};
}

std::variant<FileDigest, int> DigestOfFile(int fd, const FileGrowth& growth) {
  // Read in pieces: the whole program is never in this program's memory, and a
  // piece is still in the processor's cache when it is hashed.
  constexpr std::int64_t kPiece = 128 * 1024;
  const auto piece = std::make_unique_for_overwrite<char[]>(kPiece);
  Sha256 hash;
  std::int64_t size = 0;
  std::int64_t available = 0;
  for (;;) {
    if (size == available) {
      const std::optional<std::int64_t> more = growth(size);
      if (!more) {
        return FileDigest{size, hash.HexDigest()};
      }
      available = *more;
    }
    const auto wanted = static_cast<std::size_t>(std::min(kPiece, available - size));
    const ssize_t got = ::pread(fd, piece.get(), wanted, static_cast<off_t>(size));
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno;
    }
    if (got == 0) {
      return EIO;  // the file holds less than its writer wrote
    }
    hash.Update(piece.get(), static_cast<std::size_t>(got));
    size += got;
  }
}

}  // namespace serial_engraver::joblog
