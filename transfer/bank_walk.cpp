// SPDX-License-Identifier: MIT
#include "transfer/bank_walk.h"

#include "run/mbc.h"

namespace vorpelt {

RomGeometry rom_geometry(MbcKind kind, int16_t rom_kb) {
    RomGeometry geometry{1, rom_kb / 16};
    // Beyond 512 KB an MBC1 reaches its ROM 32 banks at a time through the upper bits.
    if (kind == MBC_1 && geometry.banks > 32) {
        geometry.mbc_banks = geometry.banks / 32;
        geometry.banks = 32;
    }
    return geometry;
}

void rom_walk_start(Context& ctx, MbcKind kind) {
    if (kind == MBC_TAMA5) tama5_unlock(ctx);
}

void rom_walk_block(Context& ctx, const RomGeometry& geometry, const RomWalkLines& lines, int m) {
    if (geometry.mbc_banks == 1) return;
    ctx.console.print(lines.mbc_bank, m);
    mbc_enter_block(ctx, static_cast<uint8_t>(m));
}

uint8_t rom_walk_bank(Context& ctx, MbcKind kind, const RomWalkLines& lines, int j) {
    ctx.console.print(lines.bank, j);
    if (j == 0) return 0x00;
    if (kind == MBC_TAMA5) {
        tama5_select_rom_bank(ctx, static_cast<uint8_t>(j));
    } else {
        ctx.bus.cart_write_byte(static_cast<uint8_t>(j), mbc::ROM_BANK);
    }
    return 0x40;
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

void ram_walk_enable(Context& ctx) {
    ctx.bus.cart_write_byte(0, mbc::MODE);
    ctx.bus.cart_write_byte(mbc::RAM_ON, mbc::RAM_ENABLE);
}

void ram_walk_bank(Context& ctx, SaveKind kind, const char* bank_line, int b) {
    ctx.console.print(bank_line, b);
    if (kind == SAVE_MBC1) mbc_select_outer(ctx, 1, static_cast<uint8_t>(b));
    if (kind == SAVE_MBC3) ctx.bus.cart_write_byte(static_cast<uint8_t>(b), mbc::UPPER_BANK);
}

void ram_disable(Context& ctx) {
    ctx.bus.cart_write_byte(0, mbc::RAM_ENABLE);
}

}  // namespace vorpelt
