// SPDX-License-Identifier: MIT
#include "cartinfo/analyze_header.h"

#include <array>
#include <string>

#include "cartinfo/clock.h"
#include "cartinfo/code_tables.h"
#include "cartinfo/licensees.h"
#include "run/mbc.h"
#include "run/size_code.h"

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

void read_from_file(Context& ctx, CartHeader& header, std::FILE* file) {
    print_chip_size(ctx);
    std::fseek(file, 0x100, SEEK_SET);
    for (uint8_t& byte : header.bytes) {
        // A file that ends inside the header reads 0xFF for each missing byte.
        const int c = std::fgetc(file);
        byte = static_cast<uint8_t>(c == EOF ? 0xFF : c);
    }
    std::fseek(file, 0, SEEK_SET);
}

void read_from_cart(Context& ctx, CartHeader& header) {
    mbc_back_to_bank_zero(ctx);
    ctx.bus.cart_set_addr_high(0x01);
    for (std::size_t i = 0; i < CartHeader::SIZE; ++i) {
        ctx.bus.cart_set_addr_low(static_cast<uint8_t>(i));
        header.bytes[i] = ctx.bus.cart_read_byte(0);
    }
}

char hex_digit(unsigned nibble) {
    return static_cast<char>(nibble <= 9 ? nibble + 0x30 : nibble + 0x37);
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

void print_flags(Context& ctx, const CartHeader& header) {
    const auto& b = header.bytes;
    if (b[CartHeader::CGB_FLAG] == 0x80) {
        ctx.console.print("              : Color GameBoy Game, but will run on old GameBoy also\n");
    }
    if (b[CartHeader::CGB_FLAG] == 0xC0) {
        ctx.console.print("              : Color GameBoy Game, will not run on old GameBoy\n");
    }
    if (b[CartHeader::SGB_FLAG] == 3) {
        ctx.console.print("              : Super GameBoy functions included\n");
    }
    if (b[CartHeader::DEST_CODE] == 1) ctx.console.print("              : Non-Japanese Game\n");
    if (b[CartHeader::DEST_CODE] == 0) ctx.console.print("              : Japanese Game\n");
}

void print_cart_type(Context& ctx, CartHeader& header) {
    uint8_t& type = header.bytes[CartHeader::CART_TYPE];
    if (type <= 0xFB) {
        ctx.console.print("Cartridge type: %d(%s)\n", type, cart_type_of(type).name);
        // Read from the cartridge in the reader even when the header came from a file.
        if (mbc_kind_of(type) == MBC_3) show_clock(ctx);
        return;
    }
    // The special codes never show the clock, although two of them become MBC3 types.
    for (const SpecialType& special : special_types) {
        if (type == special.code) {
            ctx.console.print("Cartridge type: %d(%s)\n", type, special.name);
            type = special.replaced_by;
            return;
        }
    }
}

}  // namespace

uint16_t analyze_header(Context& ctx, CartHeader& header, uint16_t mode, std::FILE* file) {
    if (mode == HEADER_FROM_FILE) {
        read_from_file(ctx, header, file);
    } else {
        read_from_cart(ctx, header);
    }
    const auto& b = header.bytes;

    std::string title;
    for (std::size_t i = 0; i < CartHeader::GAME_NAME_LENGTH; ++i) {
        const uint8_t c = b[CartHeader::GAME_NAME + i];
        if (c == 0) break;
        title += static_cast<char>(c);
    }
    ctx.console.print("Game name     : %s\n", title.c_str());

    ctx.console.print("Licencee      : ");
    print_licensee(ctx, licensee_code_of(header));
    print_flags(ctx, header);
    print_cart_type(ctx, header);

    ctx.console.print("ROM size      : %d(%d kB)\n", header.rom_size(),
                      rom_kb_of(header.rom_size()));
    if (save_kind_of(header.cart_type()) == SAVE_MBC2) {
        ctx.console.print("RAM size      : 512*4 Bit\n");
    } else {
        ctx.console.print("RAM size      : %d(%d kB)\n", header.ram_size(),
                          ram_kb_of(header.ram_size()));
    }

    ctx.run.expected_checksum = static_cast<uint16_t>(b[CartHeader::GLOBAL_CHECKSUM] << 8 |
                                                      b[CartHeader::GLOBAL_CHECKSUM + 1]);
    return ctx.run.expected_checksum;
}

}  // namespace vorpelt
