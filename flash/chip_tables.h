// SPDX-License-Identifier: MIT
// What the identifier read of a flash chip means: one row per chip the program knows.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace vorpelt {

using FlashChipCode = uint16_t;

// The low byte is the chip's size code; the high byte marks Nintendo's cartridges.
inline constexpr FlashChipCode FLASH_NINTENDO_TYPE1 = 0x400B;
inline constexpr FlashChipCode FLASH_NINTENDO_TYPE2 = 0x410B;
// Both are 32-Mbit chips (size code 11), told apart by the high byte alone.
static_assert((FLASH_NINTENDO_TYPE1 & 0xFF) == 11 && (FLASH_NINTENDO_TYPE2 & 0xFF) == 11 &&
              (FLASH_NINTENDO_TYPE1 >> 8) != (FLASH_NINTENDO_TYPE2 >> 8));

// The probes of identification, in the order they run; a row names those its maker
// answers on (a probe reads the maker code, and takes any maker that has such a row).
enum FlashProbe : uint8_t {
    PROBE_AUDIO_IN = 1,  // commands on audio-in at 0x5555 and 0x2AAA
    PROBE_WR = 2,        // commands on WR at 0x555 and 0x2AA
    PROBE_NINTENDO = 4,  // Nintendo's cartridges, through their register at 0x4000
    PROBE_MACRONIX = 8,  // commands through bank writes to 0x2000
};
inline constexpr uint8_t PROBE_OWN = PROBE_AUDIO_IN | PROBE_WR;

// One chip: all the program knows of it.
struct FlashChip {
    uint8_t maker;
    uint8_t device;
    const char* maker_name;  // as identification prints it
    const char* name;
    // The name when the chip answered on WR, which then drives it in the new programming
    // mode too; nullptr where the chip has one name only.
    const char* name_wr;
    uint8_t probes;
    FlashChipCode chip_code;
    bool supported;
};

// Kept in maker and device order. The device names are the program's by device code
// alone, whoever made the chip: rows that share a device code share its names and code.
// clang-format off
inline constexpr std::array<FlashChip, 20> flash_chip_table{{
    {0x01, 0x00, "AMD or TI\n", "29F100B/T\n", nullptr, PROBE_OWN, 0x0005, true},
    {0x01, 0x20, "AMD or TI\n", "29F010\n", nullptr, PROBE_OWN, 0x0006, true},
    {0x01, 0x23, "AMD or TI\n", "29F400T\n", nullptr, PROBE_OWN, 0x0007, true},
    {0x01, 0x41, "AMD or TI\n", "29F032B\n", "29F032B with new programming mode\n", PROBE_OWN, 0x000B, true},
    {0x01, 0x51, "AMD or TI\n", "29F200T\n", nullptr, PROBE_OWN, 0x0006, true},
    {0x01, 0x57, "AMD or TI\n", "29F200B\n", nullptr, PROBE_OWN, 0x0006, true},
    {0x01, 0xA4, "AMD or TI\n", "29F040\n", "29F040 with new programming mode\n", PROBE_OWN, 0x0008, true},
    {0x01, 0xAB, "AMD or TI\n", "29F400B\n", nullptr, PROBE_OWN, 0x0007, true},
    {0x01, 0xAD, "AMD or TI\n", "29F016B\n", "29F016B with new programming mode\n", PROBE_OWN, 0x000A, true},
    {0x01, 0xD5, "AMD or TI\n", "29F080\n", nullptr, PROBE_OWN, 0x0009, true},
    {0x04, 0xA4, "Fujitsu\n", "29F040\n", "29F040 with new programming mode\n", PROBE_OWN, 0x0008, true},
    {0x1F, 0x12, "Atmel\n", "AT49F040T\n", "AT49F040T with new programming mode\n", PROBE_OWN, 0x0008, true},
    {0x1F, 0x13, "Atmel\n", "AT49F040\n", "AT49F040 with new programming mode\n", PROBE_OWN, 0x0008, true},
    {0x1F, 0x17, "Atmel\n", "49F010\n", "49F010 with new programming mode\n", PROBE_OWN, 0x0006, true},
    {0x20, 0xE2, "SGS-Thomson\n", "29F040\n", "29F040 with new programming mode\n", PROBE_OWN, 0x0008, true},
    {0x52, 0xA4, "Alliance Semiconductor\n", "29F040\n", "29F040 with new programming mode\n", PROBE_OWN, 0x0008, true},
    {0x89, 0x14, "Intel\n", "DA28F320J5 based Nintendo flash cartridge\n", nullptr, PROBE_NINTENDO, FLASH_NINTENDO_TYPE2, true},
    {0xB0, 0x88, "Sharp\n", "LH28F032SU based Nintendo flash cartridge\n", nullptr, PROBE_NINTENDO, FLASH_NINTENDO_TYPE1, true},
    {0xC2, 0xF1, "Macronix\n", "MX29F1610\n", nullptr, PROBE_MACRONIX, 0, false},
    // Winbond's chips only take the audio-in command set.
    {0xDA, 0x46, "Winbond\n", "W29C040P\n", nullptr, PROBE_AUDIO_IN, 0, false},
}};
// clang-format on

namespace chip_table_checks {

constexpr bool same_text(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return a == b;
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// A row has its names and probes, a supported chip the size code it is programmed with,
// and a chip named for the new mode answers on WR.
constexpr bool whole(const FlashChip& row) {
    return row.probes != 0 && row.maker_name != nullptr && row.name != nullptr &&
           (!row.supported || (row.chip_code & 0xFF) != 0) &&
           (row.name_wr == nullptr || (row.probes & PROBE_WR) != 0);
}

// Rows in maker and device order; one maker, one name and one set of probes; one device
// code, one set of names and one chip code.
constexpr bool agree(const FlashChip& earlier, const FlashChip& row) {
    const bool ordered =
        earlier.maker < row.maker || (earlier.maker == row.maker && earlier.device < row.device);
    const bool maker_agrees =
        earlier.maker != row.maker ||
        (same_text(earlier.maker_name, row.maker_name) && earlier.probes == row.probes);
    const bool device_agrees =
        earlier.device != row.device ||
        (same_text(earlier.name, row.name) && same_text(earlier.name_wr, row.name_wr) &&
         earlier.chip_code == row.chip_code && earlier.supported == row.supported);
    return ordered && maker_agrees && device_agrees;
}

constexpr bool rows_agree() {
    for (std::size_t i = 0; i < flash_chip_table.size(); ++i) {
        if (!whole(flash_chip_table[i])) return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (!agree(flash_chip_table[j], flash_chip_table[i])) return false;
        }
    }
    return true;
}
static_assert(rows_agree());

}  // namespace chip_table_checks

// The first row of a device code (all of its rows agree), or nullptr for a code the table
// does not hold.
constexpr const FlashChip* find_flash_device(uint8_t code) {
    for (const FlashChip& chip : flash_chip_table) {
        if (chip.device == code) return &chip;
    }
    return nullptr;
}

// The row of a chip, or nullptr.
constexpr const FlashChip* find_flash_chip(uint8_t maker, uint8_t device) {
    for (const FlashChip& chip : flash_chip_table) {
        if (chip.maker == maker && chip.device == device) return &chip;
    }
    return nullptr;
}

// The name of a manufacturer code, or nullptr.
constexpr const char* find_flash_maker(uint8_t code) {
    for (const FlashChip& chip : flash_chip_table) {
        if (chip.maker == code) return chip.maker_name;
    }
    return nullptr;
}

// Whether a probe takes that manufacturer code.
constexpr bool probe_accepts(FlashProbe probe, uint8_t maker) {
    return std::ranges::any_of(flash_chip_table, [&](const FlashChip& chip) {
        return chip.maker == maker && (chip.probes & probe) != 0;
    });
}

}  // namespace vorpelt
