// SPDX-License-Identifier: MIT
#include "sim/carts/rom_cart.h"

#include <algorithm>

namespace vorpelt::sim {

// Without a controller only A0-A12 reach the RAM: one 8 KB window, no banks.
RomCart::RomCart(std::vector<uint8_t> rom, std::size_t ram_bytes, bool battery)
    : rom_(std::move(rom)), ram_(std::min<std::size_t>(ram_bytes, 0x2000), battery) {}

uint8_t RomCart::read(uint16_t address, bool cs) {
    if (address < 0x8000) return rom_.at(address);
    if (ram_window(address, cs)) return ram_.read(0, address);
    return 0xFF;
}

void RomCart::write(uint16_t address, uint8_t data, Strobe strobe, bool cs) {
    if (strobe == Strobe::WR && ram_window(address, cs)) ram_.write(0, address, data);
}

}  // namespace vorpelt::sim
