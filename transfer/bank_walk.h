// SPDX-License-Identifier: MIT
// How the transfers walk a cartridge: the ROM bank by bank through the MBC registers, the
// battery RAM bank by bank through its window, one "." per 256-byte page.
#pragma once

#include <cstdint>
#include <functional>

#include "cartinfo/code_tables.h"
#include "run/context.h"

namespace vorpelt {

// Called once per byte, with the byte's page and low address latched.
using ByteStep = std::function<void()>;

// Prints ".", latches the page, then for each low address 0-255 latches it and runs step.
void walk_pages(Context& ctx, uint8_t first_page, int pages, const ByteStep& step);

struct RomGeometry {
    int mbc_banks;  // units of 32 banks selected through an MBC1's upper bank bits
    int banks;      // 16 KB banks within each of them
};
RomGeometry rom_geometry(MbcKind kind, int16_t rom_kb);

// Line formats of a ROM walk; each takes the bank number.
struct RomWalkLines {
    const char* mbc_bank;
    const char* bank;
};

// Every ROM byte in ascending order; "\n" after each bank.
void walk_rom(Context& ctx, MbcKind kind, int16_t rom_kb, const RomWalkLines& lines,
              const ByteStep& step);

struct RamGeometry {
    int banks;
    int pages;  // per bank, from 0xA0 upward
    long bytes() const { return long{banks} * pages * 256; }
};
// Nothing for a save kind without battery RAM.
bool ram_geometry(SaveKind kind, int16_t ram_kb, RamGeometry& geometry);

// Enables the RAM and walks every bank with its bank line and "\n" after it; the caller
// disables the RAM when it is done. kind must have a geometry.
void walk_ram(Context& ctx, SaveKind kind, const RamGeometry& geometry, const char* bank_line,
              const ByteStep& step);

// 0 to 0x0000.
void ram_disable(Context& ctx);

}  // namespace vorpelt
