// SPDX-License-Identifier: MIT
// The BIOS data area's table of parallel-port base addresses: LPT1-LPT4 as four 16-bit
// words from offset 0x08. Every Platform that answers bios_word from such a table, and
// every backend that asks it for a port, goes through these two functions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vorpelt {

using LptTable = std::array<uint16_t, 4>;

inline constexpr uint16_t LPT_TABLE_OFFSET = 0x08;

// The offset of parallel port n's word (1 = LPT1).
constexpr uint16_t lpt_table_offset(uint16_t n) {
    return static_cast<uint16_t>(LPT_TABLE_OFFSET + 2 * (n - 1));
}

// The entry a BIOS data area offset reads: 0-3 for the four word offsets of the table,
// 4 (no entry) for any other offset, also a byte inside a word of it.
inline constexpr std::size_t NO_LPT_ENTRY = 4;
constexpr std::size_t lpt_table_entry(uint16_t offset) {
    const unsigned index = (offset - LPT_TABLE_OFFSET) / 2u;
    if (offset < LPT_TABLE_OFFSET || (offset & 1) != 0 || index >= NO_LPT_ENTRY)
        return NO_LPT_ENTRY;
    return index;
}

// The word at a BIOS data area offset, as far as the table covers it: a port base, or 0.
constexpr uint16_t lpt_table_word(const LptTable& table, uint16_t offset) {
    const std::size_t entry = lpt_table_entry(offset);
    return entry < table.size() ? table[entry] : 0;
}

// The table as it lies in memory, little-endian words; the BIOS data area starts at
// physical 0x400.
inline constexpr uint32_t LPT_TABLE_PHYSICAL = 0x400 + LPT_TABLE_OFFSET;
constexpr LptTable lpt_table_from_bytes(const std::array<uint8_t, 8>& raw) {
    LptTable table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<uint16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
    return table;
}

static_assert(lpt_table_from_bytes({0x78, 0x03, 0, 0, 0, 0, 0xBC, 0x03}) ==
              LptTable{0x378, 0, 0, 0x3BC});
static_assert(lpt_table_word({1, 2, 3, 4}, lpt_table_offset(1)) == 1 &&
              lpt_table_word({1, 2, 3, 4}, lpt_table_offset(4)) == 4);
static_assert(lpt_table_word({1, 2, 3, 4}, 0x09) == 0 && lpt_table_word({1, 2, 3, 4}, 0x10) == 0 &&
              lpt_table_word({1, 2, 3, 4}, 0x06) == 0);

}  // namespace vorpelt
