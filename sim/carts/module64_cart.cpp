// SPDX-License-Identifier: MIT
#include "sim/carts/module64_cart.h"

namespace vorpelt::sim {

namespace {

constexpr std::size_t BANKS_PER_BLOCK = 16;

std::vector<uint8_t> sized(std::vector<uint8_t> image) {
    image.resize(MODULE64_BYTES, 0xFF);
    return image;
}

}  // namespace

Module64Cart::Module64Cart(std::vector<uint8_t> image) : rom_(sized(std::move(image))) {}

uint8_t Module64Cart::read(uint16_t address, bool) {
    const std::size_t first = std::size_t{block_} * BANKS_PER_BLOCK;
    if (address < 0x4000) return rom_.in_bank(first, address);
    if (address < 0x8000) return rom_.in_bank(first + bank_, address);
    return 0xFF;
}

void Module64Cart::write(uint16_t address, uint8_t data, Strobe strobe, bool) {
    if (strobe != Strobe::WR || address < 0x2000 || address >= 0x4000) return;
    if ((address & 0x0001) != 0) {
        block_ = static_cast<uint8_t>((data & 0x08) >> 1 | (data & 0x03));
    } else {
        bank_ = data & 0x0F;
    }
}

}  // namespace vorpelt::sim
