// SPDX-License-Identifier: MIT
#include "sim/carts/huc1_cart.h"

#include <algorithm>

namespace vorpelt::sim {
namespace {

constexpr uint8_t INFRARED_MODE = 0x0E;
constexpr uint8_t NO_LIGHT_SEEN = 0xC0;

}  // namespace

Huc1Cart::Huc1Cart(std::vector<uint8_t> rom, std::size_t ram_bytes, bool battery)
    : rom_(std::move(rom)), ram_(std::min<std::size_t>(ram_bytes, 0x8000), battery) {}

uint8_t Huc1Cart::read(uint16_t address, bool cs) {
    if (address < 0x4000) return rom_.in_bank(0, address);
    if (address < 0x8000) return rom_.in_bank(bank_, address);
    if (!ram_window(address, cs)) return 0xFF;
    return infrared_ ? NO_LIGHT_SEEN : ram_.read(ram_bank_, address);
}

void Huc1Cart::write(uint16_t address, uint8_t data, Strobe strobe, bool cs) {
    if (strobe != Strobe::WR) return;
    switch (address >> 13) {
        case 0:
            infrared_ = data == INFRARED_MODE;
            return;
        case 1:
            bank_ = data & 0x3F;
            return;
        case 2:
            ram_bank_ = data & 0x03;
            return;
        case 5:
            if (!cs) return;
            if (infrared_) {
                led_ = (data & 0x01) != 0;
            } else {
                ram_.write(ram_bank_, address, data);
            }
            return;
        default:
            return;
    }
}

}  // namespace vorpelt::sim
