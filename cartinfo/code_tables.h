// SPDX-License-Identifier: MIT
// What the header's three codes mean: type names, sizes, and the bank-switching and
// battery-RAM kinds the transfers drive. Constant data, indexed by the raw codes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vorpelt {

// MBC_TAMA5 is no header's kind: the walk of a Bandai TAMA5, whose ROM bank lies behind
// its registers at A000-A001, which the type rewrite names (its code becomes an MBC3's).
enum MbcKind : int16_t {
    MBC_NONE = 0,
    MBC_1 = 1,
    MBC_2 = 2,
    MBC_3 = 3,
    MBC_4 = 4,
    MBC_5 = 5,
    MBC_TAMA5 = 6,
};
enum SaveKind : int16_t { SAVE_NONE = 0, SAVE_MBC1 = 1, SAVE_MBC2 = 2, SAVE_MBC3 = 3 };

struct CartType {
    const char* name;
    MbcKind mbc;
    SaveKind save;
};

// Rows 0x00-0x1F; 0x1F is an unassigned code.
inline constexpr std::array<CartType, 32> cart_types{{
    {"ROM ONLY", MBC_NONE, SAVE_NONE},                     // 0x00
    {"ROM+MBC1", MBC_1, SAVE_NONE},                        // 0x01
    {"ROM+MBC1+SRAM", MBC_1, SAVE_NONE},                   // 0x02
    {"ROM+MBC1+SRAM(Battery)", MBC_1, SAVE_MBC1},          // 0x03
    {"UNKNOWN", MBC_NONE, SAVE_NONE},                      // 0x04
    {"ROM+MBC2", MBC_2, SAVE_NONE},                        // 0x05
    {"ROM+MBC2(Battery)", MBC_2, SAVE_MBC2},               // 0x06
    {"UNKNOWN", MBC_NONE, SAVE_NONE},                      // 0x07
    {"ROM+SRAM", MBC_NONE, SAVE_NONE},                     // 0x08
    {"ROM+SRAM(Battery)", MBC_NONE, SAVE_MBC1},            // 0x09
    {"UNKNOWN", MBC_NONE, SAVE_NONE},                      // 0x0A
    {"ROM+MMM01", MBC_NONE, SAVE_NONE},                    // 0x0B
    {"ROM+MMM01+SRAM", MBC_NONE, SAVE_NONE},               // 0x0C
    {"ROM+MMM01+SRAM(Battery)", MBC_NONE, SAVE_MBC1},      // 0x0D
    {"UNKNOWN", MBC_NONE, SAVE_NONE},                      // 0x0E
    {"ROM+MBC3(Timer,Battery)", MBC_3, SAVE_NONE},         // 0x0F
    {"ROM+MBC3(Timer)+SRAM(Battery)", MBC_3, SAVE_MBC3},   // 0x10
    {"ROM+MBC3", MBC_3, SAVE_NONE},                        // 0x11
    {"ROM+MBC3+SRAM", MBC_3, SAVE_NONE},                   // 0x12
    {"ROM+MBC3+SRAM(Battery)", MBC_3, SAVE_MBC3},          // 0x13
    {"UNKNOWN", MBC_NONE, SAVE_NONE},                      // 0x14
    {"ROM+MBC4", MBC_4, SAVE_NONE},                        // 0x15
    {"ROM+MBC4+SRAM", MBC_4, SAVE_NONE},                   // 0x16
    {"ROM+MBC4+SRAM(Battery)", MBC_4, SAVE_MBC3},          // 0x17
    {"UNKNOWN", MBC_NONE, SAVE_NONE},                      // 0x18
    {"ROM+MBC5", MBC_5, SAVE_NONE},                        // 0x19
    {"ROM+MBC5+SRAM", MBC_5, SAVE_NONE},                   // 0x1A
    {"ROM+MBC5+SRAM(Battery)", MBC_5, SAVE_MBC3},          // 0x1B
    {"ROM+MBC5(Rumble)", MBC_5, SAVE_NONE},                // 0x1C
    {"ROM+MBC5(Rumble)+SRAM", MBC_5, SAVE_NONE},           // 0x1D
    {"ROM+MBC5(Rumble)+SRAM(Battery)", MBC_5, SAVE_MBC3},  // 0x1E
    {"UNKNOWN", MBC_NONE, SAVE_NONE},                      // 0x1F
}};

inline constexpr std::array<int16_t, 8> rom_kb_table{32, 64, 128, 256, 512, 1024, 2048, 4096};
// ROM size code n is 32 kB << n.
static_assert([] {
    for (std::size_t n = 0; n < rom_kb_table.size(); ++n) {
        if (rom_kb_table[n] != 32 << n) return false;
    }
    return true;
}());
// The header's order, not ascending: code 4 is 128 kB, code 5 is 64 kB.
inline constexpr std::array<int16_t, 6> ram_kb_table{0, 2, 8, 32, 128, 64};

// Codes beyond a table's end are never looked up in it: an unknown type is "UNKNOWN" with
// no bank controller and no battery RAM (not the last row's, which a new type may take),
// an unknown size is 0 kB.
inline constexpr CartType UNKNOWN_CART_TYPE{"UNKNOWN", MBC_NONE, SAVE_NONE};
inline const CartType& cart_type_of(uint8_t code) {
    return code < cart_types.size() ? cart_types[code] : UNKNOWN_CART_TYPE;
}
inline MbcKind mbc_kind_of(uint8_t code) {
    return cart_type_of(code).mbc;
}
inline SaveKind save_kind_of(uint8_t code) {
    return cart_type_of(code).save;
}
inline int16_t rom_kb_of(uint8_t code) {
    return code < rom_kb_table.size() ? rom_kb_table[code] : int16_t{0};
}
inline int16_t ram_kb_of(uint8_t code) {
    return code < ram_kb_table.size() ? ram_kb_table[code] : int16_t{0};
}

// The RAM size the SRAM operations take: a code beyond the table is no size at all, so
// that they end with a message instead of treating it as a cartridge without RAM.
inline constexpr int16_t UNKNOWN_RAM_KB = -1;
inline int16_t transfer_ram_kb_of(uint8_t code) {
    return code < ram_kb_table.size() ? ram_kb_table[code] : UNKNOWN_RAM_KB;
}

}  // namespace vorpelt
