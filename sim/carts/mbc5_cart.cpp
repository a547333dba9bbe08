// SPDX-License-Identifier: MIT
#include "sim/carts/mbc5_cart.h"

#include <algorithm>

namespace vorpelt::sim {

Mbc5Cart::Mbc5Cart(std::vector<uint8_t> rom, std::size_t ram_bytes, bool battery, bool rumble)
    : rom_(std::move(rom)),
      ram_(std::min<std::size_t>(ram_bytes, 0x20000), battery),
      ram_bank_mask_(rumble ? 0x07 : 0x0F) {}

uint8_t Mbc5Cart::read(uint16_t address, bool cs) {
    if (address < 0x4000) return rom_.in_bank(0, address);
    if (address < 0x8000) return rom_.in_bank(bank_, address);
    if (ram_window(address, cs) && ram_enabled_) return ram_.read(ram_bank_, address);
    return 0xFF;
}

void Mbc5Cart::write(uint16_t address, uint8_t data, Strobe strobe, bool cs) {
    if (strobe != Strobe::WR) return;
    switch (address >> 12) {
        case 0x0:
        case 0x1:
            ram_enabled_ = data == 0x0A;
            return;
        case 0x2:
        case 0x3:
            bank_ = mbc5_bank(bank_, address, data);
            return;
        case 0x4:
        case 0x5:
            ram_bank_ = data & ram_bank_mask_;
            return;
        case 0xA:
        case 0xB:
            if (cs && ram_enabled_) ram_.write(ram_bank_, address, data);
            return;
        default:
            return;
    }
}

}  // namespace vorpelt::sim
