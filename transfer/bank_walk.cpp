// SPDX-License-Identifier: MIT
#include "transfer/bank_walk.h"

#include "run/mbc.h"

namespace vorpelt {

void walk_pages(Context& ctx, uint8_t first_page, int pages, const ByteStep& step) {
    for (int page = first_page; page < first_page + pages; ++page) {
        ctx.console.print(".");
        ctx.bus.cart_set_addr_high(static_cast<uint8_t>(page));
        for (int low = 0; low < 256; ++low) {
            ctx.bus.cart_set_addr_low(static_cast<uint8_t>(low));
            step();
        }
    }
}

RomGeometry rom_geometry(MbcKind kind, int16_t rom_kb) {
    RomGeometry geometry{1, rom_kb / 16};
    // Beyond 512 KB an MBC1 reaches its ROM 32 banks at a time through the upper bits.
    if (kind == MBC_1 && geometry.banks > 32) {
        geometry.mbc_banks = geometry.banks / 32;
        geometry.banks = 32;
    }
    return geometry;
}

void walk_rom(Context& ctx, MbcKind kind, int16_t rom_kb, const RomWalkLines& lines,
              const ByteStep& step) {
    const RomGeometry geometry = rom_geometry(kind, rom_kb);
    for (int m = 0; m < geometry.mbc_banks; ++m) {
        if (geometry.mbc_banks > 1) {
            mbc_select_outer(ctx, 0, static_cast<uint8_t>(m));
            ctx.console.print(lines.mbc_bank, m);
            // Mode 1: the fixed window shows the first bank of the selected MBC bank.
            ctx.bus.cart_write_byte(1, 0x6000);
        }
        for (int j = 0; j < geometry.banks; ++j) {
            ctx.console.print(lines.bank, j);
            if (j != 0) ctx.bus.cart_write_byte(static_cast<uint8_t>(j), 0x2100);
            walk_pages(ctx, j == 0 ? 0x00 : 0x40, 0x40, step);
            ctx.console.print("\n");
        }
    }
}

bool ram_geometry(SaveKind kind, int16_t ram_kb, RamGeometry& geometry) {
    switch (kind) {
        case SAVE_MBC1:
        case SAVE_MBC3:
            geometry.banks = ram_kb / 8;
            geometry.pages = 32;
            // Less than one 8 KB bank (2 kB, or none): a single bank of 4 pages per kB.
            if (geometry.banks == 0) {
                geometry.banks = 1;
                geometry.pages = ram_kb * 4;
            }
            return true;
        case SAVE_MBC2:
            geometry = {1, 2};
            return true;
        default:
            return false;
    }
}

void walk_ram(Context& ctx, SaveKind kind, const RamGeometry& geometry, const char* bank_line,
              const ByteStep& step) {
    ctx.bus.cart_write_byte(0, 0x6000);
    ctx.bus.cart_write_byte(0x0A, 0x0000);
    for (int b = 0; b < geometry.banks; ++b) {
        ctx.console.print(bank_line, b);
        if (kind == SAVE_MBC1) mbc_select_outer(ctx, 1, static_cast<uint8_t>(b));
        if (kind == SAVE_MBC3) ctx.bus.cart_write_byte(static_cast<uint8_t>(b), 0x4000);
        walk_pages(ctx, 0xA0, geometry.pages, step);
        ctx.console.print("\n");
    }
}

void ram_disable(Context& ctx) {
    ctx.bus.cart_write_byte(0, 0x0000);
}

}  // namespace vorpelt
