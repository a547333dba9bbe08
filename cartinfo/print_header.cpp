// SPDX-License-Identifier: MIT
#include "cartinfo/print_header.h"

#include <array>

#include "cartinfo/code_tables.h"
#include "cartinfo/licensees.h"

namespace vorpelt {
namespace {

// Type codes above the tables that the analysis names itself and maps onto a known type.
struct SpecialType {
    uint8_t code;
    const char* name;
    uint8_t replaced_by;
};

constexpr std::array<SpecialType, 4> special_types{{
    {0xFC, "Pocket Camera", 0x13},
    {0xFD, "Bandai TAMA5", 0x13},
    {0xFE, "ROM+HuC3", 0x03},
    {0xFF, "ROM+HuC1+SRAM(Battery)", 0x03},
}};

const SpecialType* special_type(uint8_t code) {
    for (const SpecialType& special : special_types) {
        if (code == special.code) return &special;
    }
    return nullptr;
}

char hex_digit(unsigned nibble) {
    return static_cast<char>(nibble <= 9 ? nibble + 0x30 : nibble + 0x37);
}

void print_flags(Console& console, const CartHeader& header) {
    const auto& b = header.bytes;
    if (b[CartHeader::CGB_FLAG] == 0x80) {
        console.print("              : Color GameBoy Game, but will run on old GameBoy also\n");
    }
    if (b[CartHeader::CGB_FLAG] == 0xC0) {
        console.print("              : Color GameBoy Game, will not run on old GameBoy\n");
    }
    if (b[CartHeader::SGB_FLAG] == 3) {
        console.print("              : Super GameBoy functions included\n");
    }
    if (b[CartHeader::DEST_CODE] == 1) console.print("              : Non-Japanese Game\n");
    if (b[CartHeader::DEST_CODE] == 0) console.print("              : Japanese Game\n");
}

void print_cart_type(Console& console, CartHeader& header,
                     const std::function<void()>& clock_line) {
    uint8_t& type = header.bytes[CartHeader::CART_TYPE];
    console.print("Cartridge type: %d(%s)\n", type, cart_type_name(type));
    // The special codes never show the clock, although two of them become MBC3 types.
    if (const SpecialType* special = special_type(type)) {
        type = special->replaced_by;
    } else if (mbc_kind_of(type) == MBC_3 && clock_line) {
        clock_line();
    }
}

}  // namespace

std::string game_title(const CartHeader& header) {
    std::string title;
    for (std::size_t i = 0; i < CartHeader::GAME_NAME_LENGTH; ++i) {
        const uint8_t c = header.bytes[CartHeader::GAME_NAME + i];
        if (c == 0) break;
        title += static_cast<char>(c);
    }
    return title;
}

uint16_t licensee_code_of(const CartHeader& header) {
    const auto& b = header.bytes;
    const uint8_t old_code = b[CartHeader::OLD_LICENSEE];
    if (old_code == 0x33) {
        return static_cast<uint16_t>(b[CartHeader::NEW_LICENSEE] << 8 |
                                     b[CartHeader::NEW_LICENSEE + 1]);
    }
    return static_cast<uint16_t>(hex_digit(old_code >> 4) << 8 | hex_digit(old_code & 0x0F));
}

const char* cart_type_name(uint8_t code) {
    const SpecialType* special = special_type(code);
    return special != nullptr ? special->name : cart_type_of(code).name;
}

uint16_t global_checksum_of(const CartHeader& header) {
    return static_cast<uint16_t>(header.bytes[CartHeader::GLOBAL_CHECKSUM] << 8 |
                                 header.bytes[CartHeader::GLOBAL_CHECKSUM + 1]);
}

void print_header(Console& console, CartHeader& header, const std::function<void()>& clock_line) {
    console.print("Game name     : %s\n", game_title(header).c_str());
    console.print("Licencee      : ");
    print_licensee(console, licensee_code_of(header));
    print_flags(console, header);
    print_cart_type(console, header, clock_line);

    console.print("ROM size      : %d(%d kB)\n", header.rom_size(), rom_kb_of(header.rom_size()));
    if (save_kind_of(header.cart_type()) == SAVE_MBC2) {
        console.print("RAM size      : 512*4 Bit\n");
    } else {
        console.print("RAM size      : %d(%d kB)\n", header.ram_size(),
                      ram_kb_of(header.ram_size()));
    }
}

}  // namespace vorpelt
