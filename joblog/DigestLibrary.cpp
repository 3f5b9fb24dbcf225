/*
 * Defines libcrypto's functions under their own names, each passing its call to one lazily loaded
 * library through FORWARD, with the value it gives when that library is missing.
 */
#include "joblog/DigestLibrary.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include "joblog/OnDemandLibrary.h"

namespace serial_engraver::joblog {
namespace {

// A function-local static: made once, at the first call, and concurrent first calls wait for that
// one construction.
const OnDemandLibrary& Library() {
  static const OnDemandLibrary library(kDigestLibraryFile, "the SHA-256 library");
  return library;
}

}  // namespace

std::optional<std::string> DigestLibraryProblem() { return Library().Problem(); }

}  // namespace serial_engraver::joblog

using serial_engraver::joblog::Library;

// The stand-ins. A job is digested only after DigestLibraryProblem() said
// libcrypto is there; without it each fails as libcrypto does (no context, 0).
#define FORWARD(name, fallback, ...) SERIAL_ENGRAVER_FORWARD(Library(), name, fallback, __VA_ARGS__)

extern "C" {

// Without the library this gives 0, which Sha256 ignores; EVP_MD_CTX_new's nullptr then makes its
// constructor throw.
int OPENSSL_init_crypto(uint64_t options, const OPENSSL_INIT_SETTINGS* settings) {
  FORWARD(OPENSSL_init_crypto, 0, options, settings);
}

EVP_MD_CTX* EVP_MD_CTX_new(void) { FORWARD(EVP_MD_CTX_new, nullptr); }

// void() is the fallback for a function with no result.
void EVP_MD_CTX_free(EVP_MD_CTX* context) { FORWARD(EVP_MD_CTX_free, void(), context); }

const EVP_MD* EVP_sha256(void) { FORWARD(EVP_sha256, nullptr); }

int EVP_DigestInit_ex(EVP_MD_CTX* context, const EVP_MD* type, ENGINE* engine) {
  FORWARD(EVP_DigestInit_ex, 0, context, type, engine);
}

int EVP_DigestUpdate(EVP_MD_CTX* context, const void* data, size_t count) {
  FORWARD(EVP_DigestUpdate, 0, context, data, count);
}

int EVP_DigestFinal_ex(EVP_MD_CTX* context, unsigned char* digest, unsigned int* size) {
  FORWARD(EVP_DigestFinal_ex, 0, context, digest, size);
}

}  // extern "C"
