#include "sim/carts/flash_nintendo_cart.h"

namespace vorpelt::sim {

uint32_t NintendoFlashCart::chip_offset(uint16_t address) const {
    if (address < 0x4000) return address;
    return uint32_t{bank_} * 0x4000 + (address & 0x3FFFu);
}

uint8_t NintendoFlashCart::read(uint16_t address, bool) {
    if (address >= 0x8000) return 0xFF;
    return chip_->read(chip_offset(address));
}

void NintendoFlashCart::write(uint16_t address, uint8_t data, Strobe strobe, bool) {
    if (strobe != Strobe::WR || address >= 0x8000) return;
    if (address >= 0x4000) {
        chip_->write(chip_offset(address), data);
    } else if (address >= 0x3000) {
        bank_ = static_cast<uint16_t>((bank_ & 0xFF) | (data & 1) << 8);
    } else if (address >= 0x2000) {
        bank_ = static_cast<uint16_t>((bank_ & 0x100) | data);
    }
}

}  // namespace vorpelt::sim
