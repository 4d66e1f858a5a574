/*
 * Hashes the bytes in one pass through OpenSSL's EVP interface, then spells the raw digest as hex
 * text.
 */
#include "engine/digest.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace engine {

std::string sha1Hex(std::string_view bytes) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The chain stops at the first failure, so a null context is never used; the unique_ptr frees
    // the context on the throw too.
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha1(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1)
        throw std::runtime_error("sha1: the digest could not be computed");
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High four bits first, keeping leading zeros: byte 0x0A gives "0a".
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

} // namespace engine
