#include "sim/carts/flash_own_cart.h"

namespace vorpelt::sim {
namespace {

constexpr uint32_t BLOCK = 512 * 1024;
constexpr uint32_t BANK = 16 * 1024;

// Enough bits for every 512 KB block of the chip (at most eight blocks).
uint32_t block_mask_for(uint32_t size) {
    uint32_t mask = 0;
    while ((mask + 1) * BLOCK < size && mask < 7)
        mask = mask << 1 | 1;
    return mask;
}

}  // namespace

OwnFlashCart::OwnFlashCart(std::unique_ptr<FlashChip> chip, FlashMapper mapper, Strobe write_enable)
    : chip_(std::move(chip)),
      mapper_(mapper),
      write_enable_(write_enable),
      block_mask_(block_mask_for(chip_->size())) {}

uint32_t OwnFlashCart::chip_offset(uint16_t address) const {
    const uint32_t low = address & 0x3FFFu;
    if (mapper_ == FlashMapper::MBC5) {
        return address < 0x4000 ? low : uint32_t{bank_} * BANK + low;
    }
    const uint32_t block = uint32_t{block_} * BLOCK;
    if (address < 0x4000) return mode_ == 1 ? block + low : low;
    return block + uint32_t{bank_} * BANK + low;
}

uint8_t OwnFlashCart::read(uint16_t address, bool) {
    if (address >= 0x8000) return 0xFF;  // no RAM on these cartridges
    return chip_->read(chip_offset(address));
}

void OwnFlashCart::write(uint16_t address, uint8_t data, Strobe strobe, bool) {
    if (address >= 0x8000) return;
    if (strobe == write_enable_) chip_->write(chip_offset(address), data);
    if (strobe == Strobe::WR) write_register(address, data);
}

void OwnFlashCart::write_register(uint16_t address, uint8_t data) {
    if (mapper_ == FlashMapper::MBC5) {
        if (address >= 0x2000 && address < 0x3000) bank_ = data;
        return;
    }
    switch (address >> 13) {
        case 1:
            bank_ = static_cast<uint8_t>((data & 0x1F) == 0 ? 1 : data & 0x1F);
            return;
        case 2:
            block_ = static_cast<uint8_t>(data & block_mask_);
            return;
        case 3:
            mode_ = data & 0x01;
            return;
        default:
            return;  // 0000-1FFF would enable RAM, and there is none
    }
}

}  // namespace vorpelt::sim
