// SPDX-License-Identifier: MIT
#include "check/dat_fields.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace vorpelt::check {

std::string at_line(std::string_view text, std::ptrdiff_t offset, const std::string& what) {
    const auto size = static_cast<std::ptrdiff_t>(text.size());
    const auto* const end = text.begin() + std::clamp<std::ptrdiff_t>(offset, 0, size);
    const auto line = std::count(text.begin(), end, '\n') + 1;
    return "line " + std::to_string(line) + ": " + what;
}

std::size_t content_start(std::string_view text) {
    std::size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0)
        ++at;
    return at;
}

bool parse_size(std::string_view text, uint64_t& size) {
    const char* end = text.data() + text.size();
    const auto [rest, fault] = std::from_chars(text.data(), end, size);
    return !text.empty() && fault == std::errc() && rest == end;
}

bool parse_hash(std::string_view text, const DatHash& hash, RomHashes& hashes) {
    if (text.empty() || text.size() > hash.digits) return false;
    if (text.size() < hash.digits && hash.field != &DatRom::crc32) return false;
    // Right-aligned: the digits a CRC drops are leading zeros.
    uint8_t* bytes = hashes.bytes.data() + hash.offset;
    std::fill_n(bytes, hash.digits / 2, 0);
    std::size_t digit = hash.digits - text.size();
    for (const char c : text) {
        const int value = std::isdigit(static_cast<unsigned char>(c)) != 0 ? c - '0'
                          : std::isxdigit(static_cast<unsigned char>(c)) != 0
                              ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                              : -1;
        if (value < 0) return false;
        bytes[digit / 2] |= static_cast<uint8_t>(digit % 2 == 0 ? value << 4 : value);
        ++digit;
    }
    hashes.given |= static_cast<uint8_t>(1U << (&hash - DAT_HASHES));
    return true;
}

bool complete_rom(std::string_view file_name, const RomHashes& hashes, std::string& what) {
    if (hashes.given == 0)
        what = "rom " + std::string(file_name) + " has no crc, md5, sha1 or sha256";
    return hashes.given != 0;
}

}  // namespace vorpelt::check
