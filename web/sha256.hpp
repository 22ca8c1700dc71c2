#pragma once
// SHA-256 and Base64, as the site's build needs them: the page's Content-Security-Policy names
// its inline style by the style's digest in Base64, and the offline store is named after a
// digest of every file of the site.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pollen::web {

// A running SHA-256 (FIPS 180-4): add text in pieces, then take the digest once.
class Sha256 {
public:
    static constexpr std::size_t digestSize = 32;
    using Digest = std::array<std::uint8_t, digestSize>;

    void add(std::string_view bytes);
    [[nodiscard]] Digest digest();

private:
    static constexpr std::size_t blockSize = 64;
    void compress(const std::uint8_t *block);

    std::array<std::uint32_t, 8> m_state{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<std::uint8_t, blockSize> m_block{};
    std::size_t m_filled = 0;
    std::uint64_t m_length = 0; // bytes added so far
};

[[nodiscard]] Sha256::Digest sha256(std::string_view bytes);
[[nodiscard]] std::string hex(const Sha256::Digest &digest);
// RFC 4648 Base64, with padding.
[[nodiscard]] std::string base64(std::string_view bytes);
[[nodiscard]] std::string base64(const Sha256::Digest &digest);

} // namespace pollen::web
