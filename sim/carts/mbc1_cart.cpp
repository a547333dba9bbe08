#include "sim/carts/mbc1_cart.h"

namespace vorpelt::sim {

Mbc1Cart::Mbc1Cart(std::vector<uint8_t> rom, std::size_t ram_bytes)
    : rom_(std::move(rom)), ram_(ram_bytes, 0xFF) {
    if (rom_.empty()) rom_.assign(0x8000, 0xFF);
}

// Bank numbers beyond the ROM wrap: the chip simply has fewer address lines.
std::size_t Mbc1Cart::rom_offset(unsigned bank, uint16_t address) const {
    return (std::size_t{bank} * 0x4000 + (address & 0x3FFFu)) % rom_.size();
}

std::size_t Mbc1Cart::ram_offset(uint16_t address) const {
    const bool banked = mode_ == 1 && rom_.size() <= 0x80000 && ram_.size() > 0x2000;
    const std::size_t bank = banked ? bank2_ : 0;
    return (bank * 0x2000 + (address - 0xA000u)) % ram_.size();
}

uint8_t Mbc1Cart::read(uint16_t address, bool cs) {
    if (address < 0x4000) return rom_[rom_offset(mode_ == 1 ? bank2_ << 5 : 0, address)];
    if (address < 0x8000) return rom_[rom_offset(unsigned(bank2_ << 5 | bank1_), address)];
    if (address >= 0xA000 && address < 0xC000 && cs && ram_enabled_ && !ram_.empty()) {
        return ram_[ram_offset(address)];
    }
    return 0xFF;
}

void Mbc1Cart::write(uint16_t address, uint8_t data, Strobe strobe, bool cs) {
    if (strobe != Strobe::WR) return;  // VIN is not wired to a plain MBC1 cartridge
    switch (address >> 13) {
        case 0:
            ram_enabled_ = (data & 0x0F) == 0x0A;
            return;
        case 1:
            bank1_ = static_cast<uint8_t>((data & 0x1F) == 0 ? 1 : data & 0x1F);
            return;
        case 2:
            bank2_ = data & 0x03;
            return;
        case 3:
            mode_ = data & 0x01;
            return;
        case 5:
            if (cs && ram_enabled_ && !ram_.empty()) ram_[ram_offset(address)] = data;
            return;
        default:
            return;
    }
}

}  // namespace vorpelt::sim
