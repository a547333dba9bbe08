// SPDX-License-Identifier: MIT
// What both forms of database share: a rom's fields and their rules, and the line of a
// place in the text for an error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "check/dat_reader.h"

namespace vorpelt::check {

struct DatHash {
    const char* key;  // the attribute or the word that gives it
    std::size_t digits;
    std::string DatRom::*field;
};

inline constexpr DatHash DAT_HASHES[] = {
    {"crc", 8, &DatRom::crc32},
    {"md5", 32, &DatRom::md5},
    {"sha1", 40, &DatRom::sha1},
    {"sha256", 64, &DatRom::sha256},
};

// "line N: what" for the place at offset in text.
std::string at_line(std::string_view text, std::ptrdiff_t offset, const std::string& what);

// A decimal size and nothing else.
bool parse_size(std::string_view text, uint64_t& size);

// Hex of exactly the hash's digits, in lower case; a CRC may also drop its leading zeros.
bool parse_hash(std::string_view text, const DatHash& hash, std::string& value);

// The checks every rom passes once its fields are read: false with what it lacks.
bool complete_rom(const DatRom& rom, std::string& what);

}  // namespace vorpelt::check
