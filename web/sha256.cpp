/*
 * Feeds bytes to libcrypto's SHA-256 through one owned context, and writes digests as hex or
 * Base64 text. The constructor starts the hash, each add extends it and digest ends it; the free
 * sha256 runs all three for a single text. A failing digest call becomes a runtime_error.
 */
#include "sha256.hpp"

#include <openssl/evp.h>

#include <stdexcept>

namespace pollen::web {

void Sha256::Free::operator()(void *context) const noexcept
{
    EVP_MD_CTX_free(static_cast<EVP_MD_CTX *>(context));
}

Sha256::Sha256() : m_context(EVP_MD_CTX_new())
{
    if (!m_context || EVP_DigestInit_ex(static_cast<EVP_MD_CTX *>(m_context.get()), EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 is not available");
}

void Sha256::add(std::string_view bytes)
{
    if (EVP_DigestUpdate(static_cast<EVP_MD_CTX *>(m_context.get()), bytes.data(), bytes.size()) != 1)
        throw std::runtime_error("SHA-256 failed");
}

// Finalising ends the context's run, and nothing here starts it again, so neither add nor a second
// digest may follow.
Sha256::Digest Sha256::digest()
{
    Digest digest{};
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(static_cast<EVP_MD_CTX *>(m_context.get()), digest.data(), &size) != 1 ||
        size != digest.size())
        throw std::runtime_error("SHA-256 failed");
    return digest;
}

Sha256::Digest sha256(std::string_view bytes)
{
    Sha256 hash;
    hash.add(bytes);
    return hash.digest();
}

std::string hex(const Sha256::Digest &digest)
{
    constexpr std::string_view digits = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : digest) {
        // High half first, so 0xA3 becomes "a3" and a zero byte still gives two digits.
        text += digits[byte >> 4U];
        text += digits[byte & 0x0FU];
    }
    return text;
}

std::string base64(std::string_view bytes)
{
    // Four characters for every three bytes begun, and the terminating NUL libcrypto writes.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(text.data()),
                                        reinterpret_cast<const unsigned char *>(bytes.data()),
                                        static_cast<int>(bytes.size()));
    // The count returned leaves out the NUL, so this cuts it off: 32 bytes reserve 45 characters
    // and keep 44.
    text.resize(static_cast<std::size_t>(written));
    return text;
}

std::string base64(const Sha256::Digest &digest)
{
    return base64(std::string_view(reinterpret_cast<const char *>(digest.data()), digest.size()));
}

} // namespace pollen::web
