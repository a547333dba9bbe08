// SPDX-License-Identifier: MIT
// What one pass over a ROM file tells about it: the header, both checksums, its length
// against the header's ROM size, and its hashes.
#pragma once

#include <cstdint>
#include <string>

#include "check/digests.h"
#include "run/cart_header.h"

namespace vorpelt::check {

enum class SizeVerdict { MATCHES, PADDED, CUT, UNKNOWN };

struct RomFacts {
    std::string path;
    // As the programs read it: 0xFF for each byte beyond the file's end.
    CartHeader header;
    uint64_t length = 0;
    // The header's ROM size in bytes, 0 for a size code beyond the table.
    uint64_t rom_length = 0;
    uint8_t header_sum_stored = 0;
    uint8_t header_sum_computed = 0;
    uint16_t global_sum_stored = 0;
    uint16_t global_sum_computed = 0;
    Digests digests;

    bool header_sum_ok() const { return header_sum_stored == header_sum_computed; }
    bool global_sum_ok() const { return global_sum_stored == global_sum_computed; }
    SizeVerdict size() const;
};

// Reads the file at path once. False, with the reason in error, when it is a folder or
// cannot be opened or read.
bool read_rom(const std::string& path, RomFacts& facts, std::string& error);

}  // namespace vorpelt::check
