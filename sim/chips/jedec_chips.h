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
    uint64_t program_ns;  // one byte, or one page for the page-writing families
    uint64_t erase_ns;    // chip erase
};

constexpr uint32_t KB = 1024;
constexpr uint64_t US = 1000;
constexpr uint64_t MS = 1000 * US;
constexpr uint64_t S = 1000 * MS;

// The word-mode chips (29F100, 29F200, 29F400) have only D0-D7 connected: one cartridge
// byte per word, so half the chip is reachable.
// clang-format off
constexpr std::array<JedecChip, 19> JEDEC_CHIPS{{
    {"AM29F010",   0x01, 0x20,  128 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5, Family::AMD,      9 * US,  2 * S},
    {"AM29F040",   0x01, 0xA4,  512 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5, Family::AMD,      9 * US,  2 * S},
    {"AM29F080",   0x01, 0xD5, 1024 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5, Family::AMD,      9 * US,  2 * S},
    {"AM29F016B",  0x01, 0xAD, 2048 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5, Family::AMD,      9 * US,  2 * S},
    {"AM29F032B",  0x01, 0x41, 4096 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5, Family::AMD,      9 * US,  2 * S},
    {"AM29F100",   0x01, 0x00,   64 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5, Family::AMD,      9 * US,  2 * S},
    {"AM29F200T",  0x01, 0x51,  128 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5, Family::AMD,      9 * US,  2 * S},
    {"AM29F200B",  0x01, 0x57,  128 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5, Family::AMD,      9 * US,  2 * S},
    {"AM29F400T",  0x01, 0x23,  256 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5, Family::AMD,      9 * US,  2 * S},
    {"AM29F400B",  0x01, 0xAB,  256 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5, Family::AMD,      9 * US,  2 * S},
    {"AT49F010",   0x1F, 0x17,  128 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7,         Family::ATMEL,   50 * US, 10 * S},
    {"AT49F040",   0x1F, 0x13,  512 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7,         Family::ATMEL,   50 * US, 10 * S},
    {"AT49F040T",  0x1F, 0x12,  512 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7,         Family::ATMEL,   50 * US, 10 * S},
    {"M29F040",    0x20, 0xE2,  512 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5, Family::AMD,      9 * US,  2 * S},
    {"MBM29F040",  0x04, 0xA4,  512 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5, Family::AMD,      9 * US,  2 * S},
    {"AS29F040",   0x52, 0xA4,  512 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5, Family::AMD,      9 * US,  2 * S},
    {"W29C040",    0xDA, 0x46,  512 * KB, 0x5555, 0x2AAA, 0x7FFF, Polling::DQ7_DQ6,     Family::WINBOND, 10 * MS, 50 * MS},
    {"MX29F1610",  0xC2, 0xF1, 2048 * KB, 0xAAAA, 0x5554, 0xFFFF, Polling::DQ7_DQ6_DQ5, Family::MACRONIX, 2 * MS,  2 * S},
    {"UNKNOWN-ID", 0x01, 0x5A,  512 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5, Family::AMD,      9 * US,  2 * S},
}};
// clang-format on

// The row of that name, or nullptr.
constexpr const JedecChip* find_jedec_chip(std::string_view name) {
    for (const JedecChip& chip : JEDEC_CHIPS) {
        if (chip.name == name) return &chip;
    }
    return nullptr;
}

}  // namespace vorpelt::sim
