// SPDX-License-Identifier: MIT
#include "sim/carts/cart_memory.h"

namespace vorpelt::sim {

RomChip::RomChip(std::vector<uint8_t> image) : bytes_(std::move(image)) {
    std::size_t chip = 0x8000;
    while (chip < bytes_.size())
        chip *= 2;
    bytes_.resize(chip, 0xFF);
    address_mask_ = chip - 1;
}

}  // namespace vorpelt::sim
