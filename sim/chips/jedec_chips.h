// SPDX-License-Identifier: MIT
// The 5 V flash chips that sit on the own flash cartridges, one row each. All take the
// AMD command set (unlock cycles, autoselect, byte program, chip erase); they differ in
// the address lines their command cycles compare, in how they report a running
// algorithm, in the unit they write and in their times.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vorpelt::sim {

// What a read shows while an embedded algorithm runs.
enum class Polling {
    DQ7_DQ6_DQ5,  // data polling, toggle bit and the time-limit flag
    DQ7_DQ6,      // data polling and toggle bit; no time-limit flag
    DQ7,          // data polling only
};

enum class Family {
    AMD,       // byte program; F0 anywhere leaves autoselect
    ATMEL,     // as AMD
    WINBOND,   // 256-byte page writes that replace the page; ID exit by AA/55/F0 only
    MACRONIX,  // 128-byte page program (1s to 0s only); x8 commands on byte addresses
};

struct JedecChip {
    std::string_view name;  // as vorpelt-sim's --flash names it
    uint8_t manufacturer;
    uint8_t device;
    uint32_t size;     // bytes the cartridge reaches (a word-mode chip: its words)
    uint32_t unlock1;  // C1 and C2: the command addresses
    uint32_t unlock2;
    uint32_t compare_mask;  // address lines a command cycle compares
    Polling polling;
    Family family;
    // One byte (one word in word mode, one page for the page-writing families) and the
    // whole chip, typical and maximum. The maximum byte time is also the internal limit
    // after which a program that cannot succeed raises DQ5.
    uint64_t program_typ_ns;
    uint64_t program_max_ns;
    uint64_t erase_typ_ns;
    uint64_t erase_max_ns;
    bool early_amd;  // made before the B revisions, whose command lines are an open point
};

constexpr uint32_t KB = 1024;
constexpr uint64_t US = 1000;
constexpr uint64_t MS = 1000 * US;
constexpr uint64_t S = 1000 * MS;

// Times after the data sheets ("Erase and programming performance": typical at 25 C and
// 5.0 V, maximum under worst-case conditions):
//   Am29F040B (AMD/Spansion 21445): sector erase 1 s typ, 8 s max; chip erase 8 s typ,
//     64 s max, the sum over its eight sectors; byte program 7 us typ, 300 us max. The
//     other uniform-sector parts of the family (Am29F010B, Am29F080B, Am29F016B,
//     Am29F032B) take the same per-sector figures summed over their 8, 16, 32 and 64
//     sectors: 8, 16, 32, 64 s typ and 64, 128, 256, 512 s max.
//   Am29F100, Am29F200B, Am29F400B (boot sectors, word mode here): the same per-sector
//     figures over their 5, 7 and 11 sectors; word program 12 us typ, 500 us max.
//   MBM29F040C (Fujitsu) is the Am29F040B die; AS29F040 (Alliance) and M29F040 (ST) are
//     second sources of it and take its figures.
//   AT49F010, AT49F040(T) (Atmel): "fast erase cycle time 10 seconds", "byte-by-byte
//     programming 50 us/byte"; the sheets give one figure each, used as both.
//   W29C040 (Winbond): page write cycle 10 ms, chip erase 50 ms; one figure each.
//   MX29F1610 (Macronix): page program 2 ms, chip erase 2 s, kept from the first model;
//     the program refuses the chip before it writes to it.
// The word-mode chips (29F100, 29F200, 29F400) have only D0-D7 connected: one cartridge
// byte per word, so half the chip is reachable.
// clang-format off
constexpr std::array<JedecChip, 19> JEDEC_CHIPS{{
    {"AM29F010",   0x01, 0x20,  128 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5, Family::AMD,       7 * US, 300 * US,  8 * S,  64 * S, true},
    {"AM29F040",   0x01, 0xA4,  512 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5, Family::AMD,       7 * US, 300 * US,  8 * S,  64 * S, true},
    {"AM29F080",   0x01, 0xD5, 1024 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5, Family::AMD,       7 * US, 300 * US, 16 * S, 128 * S, false},
    {"AM29F016B",  0x01, 0xAD, 2048 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5, Family::AMD,       7 * US, 300 * US, 32 * S, 256 * S, false},
    {"AM29F032B",  0x01, 0x41, 4096 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5, Family::AMD,       7 * US, 300 * US, 64 * S, 512 * S, false},
    {"AM29F100",   0x01, 0x00,   64 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5, Family::AMD,      12 * US, 500 * US,  5 * S,  40 * S, false},
    {"AM29F200T",  0x01, 0x51,  128 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5, Family::AMD,      12 * US, 500 * US,  7 * S,  56 * S, false},
    {"AM29F200B",  0x01, 0x57,  128 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5, Family::AMD,      12 * US, 500 * US,  7 * S,  56 * S, false},
    {"AM29F400T",  0x01, 0x23,  256 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5, Family::AMD,      12 * US, 500 * US, 11 * S,  88 * S, false},
    {"AM29F400B",  0x01, 0xAB,  256 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5, Family::AMD,      12 * US, 500 * US, 11 * S,  88 * S, false},
    {"AT49F010",   0x1F, 0x17,  128 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7,         Family::ATMEL,    50 * US,  50 * US, 10 * S,  10 * S, false},
    {"AT49F040",   0x1F, 0x13,  512 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7,         Family::ATMEL,    50 * US,  50 * US, 10 * S,  10 * S, false},
    {"AT49F040T",  0x1F, 0x12,  512 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7,         Family::ATMEL,    50 * US,  50 * US, 10 * S,  10 * S, false},
    {"M29F040",    0x20, 0xE2,  512 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5, Family::AMD,       7 * US, 300 * US,  8 * S,  64 * S, false},
    {"MBM29F040",  0x04, 0xA4,  512 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5, Family::AMD,       7 * US, 300 * US,  8 * S,  64 * S, false},
    {"AS29F040",   0x52, 0xA4,  512 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5, Family::AMD,       7 * US, 300 * US,  8 * S,  64 * S, false},
    {"W29C040",    0xDA, 0x46,  512 * KB, 0x5555, 0x2AAA, 0x7FFF, Polling::DQ7_DQ6,     Family::WINBOND,  10 * MS,  10 * MS, 50 * MS, 50 * MS, false},
    {"MX29F1610",  0xC2, 0xF1, 2048 * KB, 0xAAAA, 0x5554, 0xFFFF, Polling::DQ7_DQ6_DQ5, Family::MACRONIX,  2 * MS,   2 * MS,  2 * S,   2 * S, false},
    {"UNKNOWN-ID", 0x01, 0x5A,  512 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5, Family::AMD,       7 * US, 300 * US,  8 * S,  64 * S, false},
}};
// clang-format on

// The longest chip erase any row may take, for bounds that must outlast every chip.
constexpr uint64_t longest_chip_erase_ns() {
    uint64_t longest = 0;
    for (const JedecChip& chip : JEDEC_CHIPS)
        longest = chip.erase_max_ns > longest ? chip.erase_max_ns : longest;
    return longest;
}

// The row of that name, or nullptr.
constexpr const JedecChip* find_jedec_chip(std::string_view name) {
    for (const JedecChip& chip : JEDEC_CHIPS) {
        if (chip.name == name) return &chip;
    }
    return nullptr;
}

}  // namespace vorpelt::sim
