// SPDX-License-Identifier: MIT
#include "sim/carts/mbc2_cart.h"

namespace vorpelt::sim {

Mbc2Cart::Mbc2Cart(std::vector<uint8_t> rom, bool battery)
    : rom_(std::move(rom)), ram_(512, battery) {}

uint8_t Mbc2Cart::read(uint16_t address, bool cs) {
    if (address < 0x4000) return rom_.in_bank(0, address);
    if (address < 0x8000) return rom_.in_bank(bank_, address);
    // A loaded image may hold any upper nibble; the pins never show it.
    if (ram_window(address, cs) && ram_enabled_) return 0xF0 | ram_.read(0, address);
    return 0xFF;
}

// The controller sees D0-D3 only, so the enable value is compared on the low nibble.
void Mbc2Cart::write(uint16_t address, uint8_t data, Strobe strobe, bool cs) {
    if (strobe != Strobe::WR) return;
    const uint8_t nibble = data & 0x0F;
    if (address < 0x4000) {
        if ((address & 0x0100) != 0) {
            bank_ = bank_not_zero(data, 0x0F);
        } else {
            ram_enabled_ = nibble == 0x0A;
        }
    } else if (ram_window(address, cs) && ram_enabled_) {
        ram_.write(0, address, 0xF0 | nibble);
    }
}

}  // namespace vorpelt::sim
