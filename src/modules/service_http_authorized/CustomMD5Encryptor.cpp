/*
 * Computes an MD5 over the secret and the data with OpenSSL's EVP functions and writes it as
 * hexadecimal text. Both parts are fed to one context in turn, which gives the digest of their
 * concatenation without building a joined string. The algorithm handle is shared by all calls,
 * while each call owns its context, freed on every exit, including a throw.
 */
#include "modules/service_http_authorized/CustomMD5Encryptor.h"

#include <openssl/evp.h>

#include <array>
#include <memory>
#include <stdexcept>

namespace quendle::modules::service_http_authorized {

namespace {

// Fetched once: an implicit fetch on every digest costs more than the digest of a login body.
const EVP_MD* Md5() {
    static const EVP_MD* const md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    if (md5 == nullptr) {
        throw std::runtime_error("MD5 is not available from the crypto library");
    }
    return md5;
}

}  // namespace

std::string CustomMD5Encryptor::GetMD5Hash(std::string_view data,
                                           std::string_view secretKey) const {
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          &EVP_MD_CTX_free);
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    // The chain stops at the first step that fails. The secret must go in before the data:
    // swapping the two updates would change the signature.
    if (!context || EVP_DigestInit_ex(context.get(), Md5(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), secretKey.data(), secretKey.size()) != 1 ||
        EVP_DigestUpdate(context.get(), data.data(), data.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1) {
        throw std::runtime_error("MD5 digest failed");
    }
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string text(static_cast<std::size_t>(length) * 2, '0');
    for (unsigned int i = 0; i < length; ++i) {
        // High four bits first, so the byte 0x3C becomes "3" then "C".
        text[2 * i] = Hex[digest[i] >> 4];
        text[2 * i + 1] = Hex[digest[i] & 0x0F];
    }
    return text;
}

}  // namespace quendle::modules::service_http_authorized
