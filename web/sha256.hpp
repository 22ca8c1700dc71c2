#pragma once
// SHA-256 and Base64 through libcrypto, as the site's build needs them: the page's
// Content-Security-Policy names its inline style by the style's digest in Base64, and the
// offline store is named after a digest of every file of the site.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pollen::web {

// A running SHA-256: add text in pieces, then take the digest once.
class Sha256 {
public:
    static constexpr std::size_t digestSize = 32;
    using Digest = std::array<std::uint8_t, digestSize>;

    Sha256();
    void add(std::string_view bytes);
    [[nodiscard]] Digest digest();

private:
    struct Free {
        void operator()(void *context) const noexcept;
    };
    std::unique_ptr<void, Free> m_context;
};

[[nodiscard]] Sha256::Digest sha256(std::string_view bytes);
[[nodiscard]] std::string hex(const Sha256::Digest &digest);
// RFC 4648 Base64, with padding.
[[nodiscard]] std::string base64(std::string_view bytes);
[[nodiscard]] std::string base64(const Sha256::Digest &digest);

} // namespace pollen::web
