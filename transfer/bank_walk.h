// SPDX-License-Identifier: MIT
// How the transfers walk a cartridge: the ROM bank by bank through the MBC registers, the
// battery RAM bank by bank through its window, one "." per 256-byte page.
#pragma once

#include <cstdint>

#include "cartinfo/code_tables.h"
#include "run/context.h"
#include "run/progress_events.h"

namespace vorpelt {

// The walks are templates over the step that they run for every byte, so that the step
// is compiled into the loop instead of being called through a function object: a walk
// makes millions of steps, each only a few port accesses long.

// Prints ".", latches the page, then for each low address 0-255 latches it and runs step.
template <class ByteStep>
void walk_pages(Context& ctx, uint8_t first_page, int pages, const ByteStep& step) {
    ProgressChannel* progress = ctx.console.progress();
    for (int page = first_page; page < first_page + pages; ++page) {
        ctx.console.print(".");
        ctx.bus.cart_set_addr_high(static_cast<uint8_t>(page));
        for (int low = 0; low < 256; ++low) {
            ctx.bus.cart_set_addr_low(static_cast<uint8_t>(low));
            step();
        }
        if (progress != nullptr) progress->advance(256);
    }
}

struct RomGeometry {
    int mbc_banks;  // units of 32 banks selected through an MBC1's upper bank bits
    int banks;      // 16 KB banks within each of them
    long bytes() const { return long{mbc_banks} * banks * 0x4000; }
};
RomGeometry rom_geometry(MbcKind kind, int16_t rom_kb);

// Line formats of a ROM walk; each takes the bank number.
struct RomWalkLines {
    const char* mbc_bank;
    const char* bank;
};

// Before the first bank: the TAMA5's unlock (nothing for the other kinds).
void rom_walk_start(Context& ctx, MbcKind kind);
// Starts outer block m of a walk of geometry (nothing where there is only one).
void rom_walk_block(Context& ctx, const RomGeometry& geometry, const RomWalkLines& lines, int m);
// Prints bank j's line and selects the bank; returns its first page.
uint8_t rom_walk_bank(Context& ctx, MbcKind kind, const RomWalkLines& lines, int j);

// Every ROM byte in ascending order; "\n" after each bank.
template <class ByteStep>
void walk_rom(Context& ctx, MbcKind kind, int16_t rom_kb, const RomWalkLines& lines,
              const ByteStep& step) {
    const RomGeometry geometry = rom_geometry(kind, rom_kb);
    rom_walk_start(ctx, kind);
    for (int m = 0; m < geometry.mbc_banks; ++m) {
        rom_walk_block(ctx, geometry, lines, m);
        for (int j = 0; j < geometry.banks; ++j) {
            progress_bank(ctx, m * geometry.banks + j);
            walk_pages(ctx, rom_walk_bank(ctx, kind, lines, j), 0x40, step);
            ctx.console.print("\n");
        }
    }
}

struct RamGeometry {
    int banks;
    int pages;  // per bank, from 0xA0 upward
    long bytes() const { return long{banks} * pages * 256; }
};
// Nothing for a save kind without battery RAM.
bool ram_geometry(SaveKind kind, int16_t ram_kb, RamGeometry& geometry);

// Enables the RAM (every bank of a walk goes through it).
void ram_walk_enable(Context& ctx);
// Prints bank b's line and selects the bank.
void ram_walk_bank(Context& ctx, SaveKind kind, const char* bank_line, int b);

// Enables the RAM and walks every bank with its bank line and "\n" after it; the caller
// disables the RAM when it is done. kind must have a geometry.
template <class ByteStep>
void walk_ram(Context& ctx, SaveKind kind, const RamGeometry& geometry, const char* bank_line,
              const ByteStep& step) {
    ram_walk_enable(ctx);
    for (int b = 0; b < geometry.banks; ++b) {
        ram_walk_bank(ctx, kind, bank_line, b);
        progress_bank(ctx, b);
        walk_pages(ctx, 0xA0, geometry.pages, step);
        ctx.console.print("\n");
    }
}

// 0 to 0x0000.
void ram_disable(Context& ctx);

}  // namespace vorpelt
