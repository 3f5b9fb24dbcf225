#include "joblog/FileDigest.h"

#include <openssl/evp.h>

#include <array>
#include <memory>
#include <stdexcept>

namespace serial_engraver::joblog {
namespace {

struct ContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// SHA-256 through libcrypto's message digest interface.
class Sha256 {
 public:
  Sha256() : context_(EVP_MD_CTX_new()) {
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

DigestingBuffer::DigestingBuffer(std::streambuf& target)
    : target_(target), hash_(std::make_unique<Hash>()) {}

DigestingBuffer::~DigestingBuffer() = default;

DigestingBuffer::int_type DigestingBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) {
    return traits_type::not_eof(c);
  }
  const char byte = traits_type::to_char_type(c);
  return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

std::streamsize DigestingBuffer::xsputn(const char* data, std::streamsize count) {
  const std::streamsize passed = target_.sputn(data, count);
  if (passed > 0) {
    hash_->Update(data, static_cast<std::size_t>(passed));
    size_ += passed;
  }
  return passed;
}

int DigestingBuffer::sync() { return target_.pubsync(); }

FileDigest DigestingBuffer::Finish() { return {size_, hash_->HexDigest()}; }

FileDigest DigestBytes(std::string_view bytes) {
  Sha256 hash;
  hash.Update(bytes.data(), bytes.size());
  return {static_cast<std::int64_t>(bytes.size()), hash.HexDigest()};
}

}  // namespace serial_engraver::joblog
