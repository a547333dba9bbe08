// SPDX-License-Identifier: MIT
#include "sim/carts/huc3_cart.h"

#include <algorithm>

namespace vorpelt::sim {
namespace {

// The values of the select register at 0000-1FFF.
constexpr uint8_t RAM_READ_ONLY = 0x0;
constexpr uint8_t RAM_READ_WRITE = 0xA;
constexpr uint8_t CLOCK_COMMAND = 0xB;
constexpr uint8_t CLOCK_RESPONSE = 0xC;
constexpr uint8_t CLOCK_SEMAPHORE = 0xD;
constexpr uint8_t INFRARED = 0xE;

constexpr uint8_t NO_LIGHT_SEEN = 0xC0;
constexpr uint8_t CLOCK_READY = 0x01;

}  // namespace

Huc3Cart::Huc3Cart(std::vector<uint8_t> rom, std::size_t ram_bytes, bool battery)
    : rom_(std::move(rom)), ram_(std::min<std::size_t>(ram_bytes, 0x8000), battery) {}

uint8_t Huc3Cart::read(uint16_t address, bool cs) {
    if (address < 0x4000) return rom_.in_bank(0, address);
    if (address < 0x8000) return rom_.in_bank(bank_, address);
    if (!ram_window(address, cs)) return 0xFF;
    switch (select_) {
        case RAM_READ_ONLY:
        case RAM_READ_WRITE:
            return ram_.read(ram_bank_, address);
        case CLOCK_RESPONSE:
            return 0x00;
        case CLOCK_SEMAPHORE:
            return CLOCK_READY;
        case INFRARED:
            return NO_LIGHT_SEEN;
        default:
            return 0xFF;
    }
}

void Huc3Cart::write(uint16_t address, uint8_t data, Strobe strobe, bool cs) {
    if (strobe != Strobe::WR) return;
    switch (address >> 13) {
        case 0:
            select_ = data & 0x0F;
            return;
        case 1:
            bank_ = data & 0x7F;
            return;
        case 2:
            ram_bank_ = data & 0x03;
            return;
        case 5:
            if (!cs) return;
            if (select_ == RAM_READ_WRITE) ram_.write(ram_bank_, address, data);
            if (select_ == CLOCK_COMMAND) command_ = data;
            if (select_ == INFRARED) led_ = (data & 0x01) != 0;
            return;
        default:
            return;
    }
}

}  // namespace vorpelt::sim
