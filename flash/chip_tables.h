// SPDX-License-Identifier: MIT
// What the identifier read of a flash chip means: manufacturer names and the device table.
#pragma once

#include <array>
#include <cstdint>

namespace vorpelt {

using FlashChipCode = uint16_t;

// The low byte is the chip's size code; the high byte marks Nintendo's cartridges.
inline constexpr FlashChipCode FLASH_NINTENDO_TYPE1 = 0x400B;
inline constexpr FlashChipCode FLASH_NINTENDO_TYPE2 = 0x410B;

struct FlashMaker {
    uint8_t code;
    const char* name;
};

inline constexpr std::array<FlashMaker, 9> flash_maker_table{{
    {0x01, "AMD or TI\n"},
    {0x04, "Fujitsu\n"},
    {0x1F, "Atmel\n"},
    {0x20, "SGS-Thomson\n"},
    {0x52, "Alliance Semiconductor\n"},
    {0x89, "Intel\n"},
    {0xB0, "Sharp\n"},
    {0xC2, "Macronix\n"},
    {0xDA, "Winbond\n"},
}};

struct FlashDevice {
    uint8_t code;
    const char* name;
    // The name when the chip answered the WR command set, which also switches the new
    // programming mode on; nullptr where the chip has one name only.
    const char* name_wr;
    FlashChipCode chip_code;
    bool supported;
};

// Keyed by the device code alone, whoever made the chip.
inline constexpr std::array<FlashDevice, 18> flash_device_table{{
    {0x00, "29F100B/T\n", nullptr, 0x0005, true},
    {0x12, "AT49F040T\n", "AT49F040T with new programming mode\n", 0x0008, true},
    {0x13, "AT49F040\n", "AT49F040 with new programming mode\n", 0x0008, true},
    {0x14, "DA28F320J5 based Nintendo flash cartridge\n", nullptr, FLASH_NINTENDO_TYPE2, true},
    {0x17, "49F010\n", "49F010 with new programming mode\n", 0x0006, true},
    {0x20, "29F010\n", nullptr, 0x0006, true},
    {0x23, "29F400T\n", nullptr, 0x0007, true},
    {0x41, "29F032B\n", "29F032B with new programming mode\n", 0x000B, true},
    {0x46, "W29C040P\n", nullptr, 0, false},
    {0x51, "29F200T\n", nullptr, 0x0006, true},
    {0x57, "29F200B\n", nullptr, 0x0006, true},
    {0x88, "LH28F032SU based Nintendo flash cartridge\n", nullptr, FLASH_NINTENDO_TYPE1, true},
    {0xA4, "29F040\n", "29F040 with new programming mode\n", 0x0008, true},
    {0xAB, "29F400B\n", nullptr, 0x0007, true},
    {0xAD, "29F016B\n", "29F016B with new programming mode\n", 0x000A, true},
    {0xD5, "29F080\n", nullptr, 0x0009, true},
    {0xE2, "29F040\n", "29F040 with new programming mode\n", 0x0008, true},
    {0xF1, "MX29F1610\n", nullptr, 0, false},
}};

// The row of a device code, or nullptr for a code the table does not hold.
constexpr const FlashDevice* find_flash_device(uint8_t code) {
    for (const FlashDevice& device : flash_device_table) {
        if (device.code == code) return &device;
    }
    return nullptr;
}

// The name of a manufacturer code, or nullptr.
constexpr const char* find_flash_maker(uint8_t code) {
    for (const FlashMaker& maker : flash_maker_table) {
        if (maker.code == code) return maker.name;
    }
    return nullptr;
}

}  // namespace vorpelt
