// SPDX-License-Identifier: MIT
#include "sim/carts/mbc1_cart.h"

#include <algorithm>

namespace vorpelt::sim {

namespace {

// BANK2 goes either to ROM A19-A20 or to RAM A13-A14, never both.
std::size_t board_ram(std::size_t rom_bytes, std::size_t ram_bytes) {
    return std::min<std::size_t>(ram_bytes, rom_bytes > 0x80000 ? 0x2000 : 0x8000);
}

}  // namespace

Mbc1Cart::Mbc1Cart(std::vector<uint8_t> rom, std::size_t ram_bytes, bool battery)
    : rom_(std::move(rom)), ram_(board_ram(rom_.size(), ram_bytes), battery) {}

// Bank numbers beyond the ROM fall on fewer address lines (RomChip wraps them); on ROMs
// of 512 KB or less that is where BANK2 ends up for ROM reads.
uint8_t Mbc1Cart::read(uint16_t address, bool cs) {
    if (address < 0x8000) return rom_.in_bank(banks_.bank_at(address), address);
    if (ram_window(address, cs) && ram_enabled_) return ram_.read(ram_bank(), address);
    return 0xFF;
}

void Mbc1Cart::write(uint16_t address, uint8_t data, Strobe strobe, bool cs) {
    if (strobe != Strobe::WR) return;  // VIN is not wired to an MBC1 cartridge
    if (address < 0x2000) {
        ram_enabled_ = (data & 0x0F) == 0x0A;
    } else if (address < 0x8000) {
        banks_.write(address, data);
    } else if (ram_window(address, cs) && ram_enabled_) {
        ram_.write(ram_bank(), address, data);
    }
}

}  // namespace vorpelt::sim
