// SPDX-License-Identifier: MIT
#include "cartinfo/print_header.h"

#include <array>

#include "cartinfo/code_tables.h"
#include "cartinfo/licensees.h"
#include "console/line_text.h"

namespace vorpelt {
namespace {

// Type codes above the tables that the analysis names itself and maps onto a known type.
// A HuC1 and a HuC-3 take their whole ROM bank number at 2000-3FFF (6 and 7 bits) and
// their RAM bank at 4000: the MBC3 walks reach all of both, where the MBC1 walk's upper
// bank bits at 4000 would select a RAM bank and read the first 512 KB twice. A TAMA5
// keeps its ROM bank and its 32 bytes of battery RAM behind registers at A000-A001, where
// an MBC3's RAM walk would read register values as a save and write a file's bytes as
// register commands: it is an MBC3 without RAM, so that no save operation touches them,
// whose ROM save and verify walk its banks through those registers.
struct SpecialType {
    uint8_t code;
    const char* name;
    uint8_t replaced_by;
    MbcKind rom_walk;
};

constexpr std::array<SpecialType, 4> special_types{{
    {0xFC, "Pocket Camera", 0x13, MBC_3},
    {0xFD, "Bandai TAMA5", 0x11, MBC_TAMA5},
    {0xFE, "ROM+HuC3", 0x13, MBC_3},
    {0xFF, "ROM+HuC1+SRAM(Battery)", 0x13, MBC_3},
}};

const SpecialType* special_type(uint8_t code) {
    for (const SpecialType& special : special_types) {
        if (code == special.code) return &special;
    }
    return nullptr;
}

// The picture the boot ROM compares before it starts a cartridge.
constexpr std::array<uint8_t, CartHeader::LOGO_LENGTH> NINTENDO_LOGO{
    0xCE, 0xED, 0x66, 0x66, 0xCC, 0x0D, 0x00, 0x0B, 0x03, 0x73, 0x00, 0x83, 0x00, 0x0C, 0x00, 0x0D,
    0x00, 0x08, 0x11, 0x1F, 0x88, 0x89, 0x00, 0x0E, 0xDC, 0xCC, 0x6E, 0xE6, 0xDD, 0xDD, 0xD9, 0x99,
    0xBB, 0xBB, 0x67, 0x63, 0x6E, 0x0E, 0xEC, 0xCC, 0xDD, 0xDC, 0x99, 0x9F, 0xBB, 0xB9, 0x33, 0x3E};

char hex_digit(unsigned nibble) {
    return static_cast<char>(nibble <= 9 ? nibble + 0x30 : nibble + 0x37);
}

void add_flags(LineText& text, const CartHeader& header) {
    for (const char* line : {cgb_text(header), sgb_text(header), destination_text(header)}) {
        if (line != nullptr) text << "              : " << line << '\n';
    }
}

}  // namespace

const char* cgb_text(const CartHeader& header) {
    switch (header.bytes[CartHeader::CGB_FLAG]) {
        case 0x80:
            return "Color GameBoy Game, but will run on old GameBoy also";
        case 0xC0:
            return "Color GameBoy Game, will not run on old GameBoy";
        default:
            return nullptr;
    }
}

const char* sgb_text(const CartHeader& header) {
    return header.bytes[CartHeader::SGB_FLAG] == 3 ? "Super GameBoy functions included" : nullptr;
}

const char* destination_text(const CartHeader& header) {
    switch (header.bytes[CartHeader::DEST_CODE]) {
        case 0:
            return "Japanese Game";
        case 1:
            return "Non-Japanese Game";
        default:
            return nullptr;
    }
}

uint8_t header_checksum_of(const CartHeader& header) {
    uint8_t x = 0;
    for (std::size_t i = CartHeader::GAME_NAME; i < CartHeader::HEADER_CHECKSUM; ++i) {
        x = static_cast<uint8_t>(x - header.bytes[i] - 1);
    }
    return x;
}

bool logo_is_nintendo(const CartHeader& header) {
    return logo_bytes_differing(header) == 0;
}

std::size_t logo_bytes_differing(const CartHeader& header) {
    std::size_t differing = 0;
    for (std::size_t i = 0; i < NINTENDO_LOGO.size(); ++i) {
        if (header.bytes[CartHeader::LOGO + i] != NINTENDO_LOGO[i]) ++differing;
    }
    return differing;
}

std::string_view game_title(const CartHeader& header) {
    const char* name = reinterpret_cast<const char*>(header.bytes.data() + CartHeader::GAME_NAME);
    std::size_t length = 0;
    while (length < CartHeader::GAME_NAME_LENGTH && name[length] != '\0')
        ++length;
    return {name, length};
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

MbcKind rom_walk_kind(const CartHeader& header) {
    const SpecialType* special = special_type(header.rewritten_from);
    return special != nullptr ? special->rom_walk : mbc_kind_of(header.cart_type());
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
    // The lines go out in two writes, before the clock's line and after it: nothing comes
    // between the lines of each that could be seen or stopped, as only the clock's
    // reading touches the cartridge.
    LineText before;
    before << "Game name     : " << game_title(header) << '\n';
    before << "Licencee      : " << licensee_text(licensee_code_of(header)) << '\n';
    add_flags(before, header);
    uint8_t& type = header.bytes[CartHeader::CART_TYPE];
    before << "Cartridge type: " << Decimal{type} << '(' << cart_type_name(type) << ")\n";
    console.put(before.view());
    // The special codes never show the clock, although two of them become MBC3 types.
    header.rewritten_from = 0;
    if (const SpecialType* special = special_type(type)) {
        header.rewritten_from = type;
        type = special->replaced_by;
    } else if (mbc_kind_of(type) == MBC_3 && clock_line) {
        clock_line();
    }

    LineText after;
    after << "ROM size      : " << Decimal{header.rom_size()} << '('
          << Decimal{rom_kb_of(header.rom_size())} << " kB)\n";
    if (save_kind_of(header.cart_type()) == SAVE_MBC2) {
        after << "RAM size      : 512*4 Bit\n";
    } else {
        after << "RAM size      : " << Decimal{header.ram_size()} << '('
              << Decimal{ram_kb_of(header.ram_size())} << " kB)\n";
    }
    console.put(after.view());
}

}  // namespace vorpelt
