// SPDX-License-Identifier: MIT
#include "check/digests.h"

#include <zlib.h>

#include <array>
#include <cstdio>

namespace vorpelt::check {
namespace {

template <std::size_t N>
std::string hex(const std::array<uint8_t, N>& bytes) {
    std::string text;
    text.reserve(2 * N);
    for (uint8_t byte : bytes) {
        constexpr const char* DIGITS = "0123456789abcdef";
        text += DIGITS[byte >> 4];
        text += DIGITS[byte & 0x0F];
    }
    return text;
}

}  // namespace

DigestStream::DigestStream() : crc_(crc32_z(0, nullptr, 0)) {
    md5_init(&md5_);
    sha1_init(&sha1_);
    sha256_init(&sha256_);
}

void DigestStream::update(const uint8_t* data, std::size_t size) {
    crc_ = crc32_z(crc_, data, size);
    md5_update(&md5_, size, data);
    sha1_update(&sha1_, size, data);
    sha256_update(&sha256_, size, data);
}

Digests DigestStream::finish() {
    Digests digests;
    std::array<char, 9> crc{};
    std::snprintf(crc.data(), crc.size(), "%08lx", crc_ & 0xFFFFFFFFUL);
    digests.crc32 = crc.data();
    std::array<uint8_t, MD5_DIGEST_SIZE> md5{};
    md5_digest(&md5_, md5.size(), md5.data());
    digests.md5 = hex(md5);
    std::array<uint8_t, SHA1_DIGEST_SIZE> sha1{};
    sha1_digest(&sha1_, sha1.size(), sha1.data());
    digests.sha1 = hex(sha1);
    std::array<uint8_t, SHA256_DIGEST_SIZE> sha256{};
    sha256_digest(&sha256_, sha256.size(), sha256.data());
    digests.sha256 = hex(sha256);
    return digests;
}

}  // namespace vorpelt::check
