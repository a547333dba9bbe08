// SPDX-License-Identifier: MIT
#include "sim/carts/mbc3_cart.h"

#include <algorithm>

namespace vorpelt::sim {

Mbc3Cart::Mbc3Cart(std::vector<uint8_t> rom, std::size_t ram_bytes, bool battery, Mbc3Clock clock)
    : rom_(std::move(rom)),
      ram_(std::min<std::size_t>(ram_bytes, 0x8000), battery),
      clock_(clock) {}

// The controller drives two RAM bank lines; bit 3 of the select value switches the
// window from RAM to the clock.
uint8_t Mbc3Cart::read(uint16_t address, bool cs) {
    if (address < 0x4000) return rom_.in_bank(0, address);
    if (address < 0x8000) return rom_.in_bank(bank_, address);
    if (!ram_window(address, cs) || !enabled_) return 0xFF;
    return clock_selected() ? clock_.read(select_) : ram_.read(select_ & 0x03, address);
}

void Mbc3Cart::write(uint16_t address, uint8_t data, Strobe strobe, bool cs) {
    if (strobe != Strobe::WR) return;
    switch (address >> 13) {
        case 0:
            enabled_ = (data & 0x0F) == 0x0A;
            return;
        case 1:
            bank_ = bank_not_zero(data, 0x7F);
            return;
        case 2:
            select_ = data & 0x0F;
            return;
        case 3:
            // Only a 00 followed by 01 latches; 01 again, or 01 after any other value,
            // leaves the registers as they were.
            if (last_latch_ == 0x00 && data == 0x01) clock_.latch();
            last_latch_ = data;
            return;
        case 5:
            if (!cs || !enabled_) return;
            if (clock_selected()) {
                clock_.write(select_, data);
            } else {
                ram_.write(select_ & 0x03, address, data);
            }
            return;
        default:
            return;
    }
}

}  // namespace vorpelt::sim
