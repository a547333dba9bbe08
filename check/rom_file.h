// SPDX-License-Identifier: MIT
// What one pass over a ROM file tells about it: the header, both checksums, its length
// against the header's ROM size, and its hashes; and the two shapes a good ROM is found
// in that are not the ROM as it stands: behind a copier's header, or dumped twice over.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "check/digests.h"
#include "run/cart_header.h"

namespace vorpelt::check {

// PADDED: the bytes beyond the header's ROM size are all 0xFF or all 0x00; OVERDUMP: the
// file is that ROM over and over; LONGER: neither of them.
enum class SizeVerdict { MATCHES, PADDED, OVERDUMP, LONGER, CUT, UNKNOWN };

// The header old backup units wrote before the ROM.
inline constexpr uint64_t COPIER_HEADER = 512;

struct RomFacts {
    std::string path;       // as the report names it: "game.zip:game.gb" for a member
    std::string file_name;  // the ROM's own file name, without a folder
    // Bytes before the ROM that a copier put there: COPIER_HEADER or 0. The rest of the
    // facts are the ROM's behind them.
    uint64_t copier_header = 0;
    // As the programs read it: 0xFF for each byte beyond the file's end.
    CartHeader header;
    uint64_t length = 0;
    // The header's ROM size in bytes, 0 for a size code beyond the table.
    uint64_t rom_length = 0;
    uint8_t header_sum_stored = 0;
    uint8_t header_sum_computed = 0;
    uint16_t global_sum_stored = 0;
    uint16_t global_sum_computed = 0;
    // Beyond the header's ROM size: every byte 0xFF, or every byte 0x00.
    bool filled_beyond = false;
    // An overdump: how many times the header's ROM is in the file.
    uint64_t copies = 0;
    Digests digests;

    // A file shorter than the header's end holds none: its fields would be made up.
    bool has_header() const;
    bool header_sum_ok() const { return header_sum_stored == header_sum_computed; }
    bool global_sum_ok() const { return global_sum_stored == global_sum_computed; }
    SizeVerdict size() const;
};

// The facts of a ROM file's bytes; path and file_name as RomFacts has them. A file whose length
// is a whole number of 16 KB banks and COPIER_HEADER more, whose own start holds no valid
// header but whose bytes after the first COPIER_HEADER do (the logo and the header
// checksum), is taken as the ROM behind a copier header.
RomFacts rom_facts(std::string_view file, const std::string& path, const std::string& file_name);

// Reads the plain file at path. False, with the reason in error, when it is a folder or
// cannot be opened or read, or holds more than any ROM.
bool read_rom(const std::string& path, RomFacts& facts, std::string& error);

}  // namespace vorpelt::check
