// SPDX-License-Identifier: MIT
#include "sim/carts/flash_nintendo_cart.h"

#include "sim/carts/bank_register.h"

namespace vorpelt::sim {

uint32_t NintendoFlashCart::chip_offset(uint16_t address) const {
    if (address < 0x4000) return address;
    return uint32_t{bank_} * 0x4000 + (address & 0x3FFFu);
}

void NintendoFlashCart::write(uint16_t address, uint8_t data, Strobe strobe, bool) {
    if (strobe != Strobe::WR || address >= 0x8000) return;
    if (address >= 0x4000) {
        chip_->write(chip_offset(address), data);
    } else if (address >= 0x2000) {
        bank_ = mbc5_bank(bank_, address, data);
    }
}

}  // namespace vorpelt::sim
