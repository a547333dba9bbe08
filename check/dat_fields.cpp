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

bool parse_size(std::string_view text, uint64_t& size) {
    const char* end = text.data() + text.size();
    const auto [rest, fault] = std::from_chars(text.data(), end, size);
    return !text.empty() && fault == std::errc() && rest == end;
}

bool parse_hash(std::string_view text, const DatHash& hash, std::string& value) {
    std::string digits(text);
    if (digits.empty() || digits.size() > hash.digits) return false;
    if (digits.size() < hash.digits && hash.field != &DatRom::crc32) return false;
    for (char& c : digits) {
        if (std::isxdigit(static_cast<unsigned char>(c)) == 0) return false;
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    value = std::string(hash.digits - digits.size(), '0') + digits;
    return true;
}

bool complete_rom(const DatRom& rom, std::string& what) {
    const bool any = std::ranges::any_of(
        DAT_HASHES, [&](const DatHash& hash) { return !(rom.*hash.field).empty(); });
    if (!any) what = "rom " + rom.file_name + " has no crc, md5, sha1 or sha256";
    return any;
}

}  // namespace vorpelt::check
