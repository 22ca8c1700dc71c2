// The site build's SHA-256 and Base64 against the published test vectors: a wrong digest would
// name the page's style by a hash the browser refuses, and the page would show unstyled.
#include "web/sha256.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using pollen::web::base64;
using pollen::web::hex;
using pollen::web::Sha256;
using pollen::web::sha256;

struct DigestCase {
    std::string text;
    std::string_view digest;
};

// FIPS 180-4's examples, and lengths about a block's padding boundary (55, 56 and 64 bytes),
// where the length must go into a block of its own or not.
TEST(Sha256, GivesThePublishedDigests)
{
    const DigestCase cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const DigestCase &c : cases)
        EXPECT_EQ(hex(sha256(c.text)), c.digest) << c.text.size() << " bytes";
}

TEST(Sha256, GivesTheSameDigestForTextAddedInPieces)
{
    const std::string text = "Полени: " + std::string(200, 'x') + " край";
    for (const std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{65},
                                  text.size()}) {
        Sha256 hash;
        hash.add(std::string_view(text).substr(0, cut));
        hash.add(std::string_view(text).substr(cut));
        EXPECT_EQ(hash.digest(), sha256(text)) << "cut at " << cut;
    }
}

// RFC 4648's examples, with each length of padding.
TEST(Base64, GivesThePublishedEncodings)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {"\xff\xfe\x80", "//6A"},
    };
    for (const auto &[bytes, encoded] : cases)
        EXPECT_EQ(base64(bytes), encoded) << bytes;
    // A digest as a Content-Security-Policy names it: 44 characters, one "=".
    EXPECT_EQ(base64(sha256("abc")), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
}

} // namespace
