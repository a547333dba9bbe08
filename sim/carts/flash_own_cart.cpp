// SPDX-License-Identifier: MIT
#include "sim/carts/flash_own_cart.h"

namespace vorpelt::sim {
namespace {

constexpr uint32_t BLOCK = 512 * 1024;

// Enough bits for every 512 KB block of the chip (at most eight blocks).
uint8_t block_mask_for(uint32_t size) {
    uint8_t mask = 0;
    while ((mask + 1u) * BLOCK < size && mask < 7)
        mask = static_cast<uint8_t>(mask << 1 | 1);
    return mask;
}

}  // namespace

OwnFlashCart::OwnFlashCart(std::unique_ptr<FlashChip> chip, FlashMapper mapper, Strobe write_enable)
    : FlashCart(std::move(chip)),
      mapper_(mapper),
      write_enable_(write_enable),
      banks_{.bank2_mask = block_mask_for(chip_->size())} {}

std::size_t OwnFlashCart::bank_at(uint16_t address) const {
    if (mapper_ == FlashMapper::MBC1) return banks_.bank_at(address);
    return address < 0x4000 ? 0 : mbc5_bank_;
}

uint32_t OwnFlashCart::chip_offset(uint16_t address) const {
    return static_cast<uint32_t>(bank_at(address) * 0x4000 + (address & 0x3FFFu));
}

void OwnFlashCart::write(uint16_t address, uint8_t data, Strobe strobe, bool) {
    if (address >= 0x8000) return;
    if (strobe == write_enable_) chip_->write(chip_offset(address), data);
    if (strobe != Strobe::WR) return;
    // 0000-1FFF would enable RAM, and there is none.
    if (mapper_ == FlashMapper::MBC1) {
        banks_.write(address, data);
    } else if (address >= 0x2000 && address < 0x3000) {
        mbc5_bank_ = data;
    }
}

}  // namespace vorpelt::sim
