// SPDX-License-Identifier: MIT
// What both forms of database share: a rom's fields and their rules, and the line of a
// place in the text for an error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "check/dat_reader.h"
#include "check/dat_roms.h"

namespace vorpelt::check {

struct DatHash {
    const char* key;  // the attribute or the word that gives it
    std::size_t digits;
    std::string DatRom::*field;
    std::size_t offset;  // its bytes' place in RomHashes
};

inline constexpr DatHash DAT_HASHES[] = {
    {"crc", 8, &DatRom::crc32, 0},
    {"md5", 32, &DatRom::md5, 4},
    {"sha1", 40, &DatRom::sha1, 20},
    {"sha256", 64, &DatRom::sha256, 40},
};

// "line N: what" for the place at offset in text.
std::string at_line(std::string_view text, std::ptrdiff_t offset, const std::string& what);

// The first character that is not a byte order mark or blank.
std::size_t content_start(std::string_view text);

// The text begins with a UTF-16 byte order mark.
inline bool utf16_mark(std::string_view text) {
    return text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF");
}

// A decimal size and nothing else.
bool parse_size(std::string_view text, uint64_t& size);

// Hex of exactly the hash's digits, in either case; a CRC may also drop its leading
// zeros. Its bytes go into hashes, marked as given.
bool parse_hash(std::string_view text, const DatHash& hash, RomHashes& hashes);

// The checks every rom passes once its fields are read: false with what it lacks.
bool complete_rom(std::string_view file_name, const RomHashes& hashes, std::string& what);

}  // namespace vorpelt::check
