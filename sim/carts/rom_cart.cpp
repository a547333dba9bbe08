#include "sim/carts/rom_cart.h"

namespace vorpelt::sim {

RomCart::RomCart(std::vector<uint8_t> rom, std::size_t ram_bytes)
    : rom_(std::move(rom)), ram_(ram_bytes, 0xFF) {
    if (rom_.empty()) rom_.assign(0x8000, 0xFF);
}

uint8_t RomCart::read(uint16_t address, bool cs) {
    if (address < 0x8000) return rom_[address % rom_.size()];
    if (address >= 0xA000 && address < 0xC000 && cs && !ram_.empty()) {
        return ram_[(address - 0xA000u) % ram_.size()];
    }
    return 0xFF;
}

void RomCart::write(uint16_t address, uint8_t data, Strobe strobe, bool cs) {
    if (strobe == Strobe::WR && address >= 0xA000 && address < 0xC000 && cs && !ram_.empty()) {
        ram_[(address - 0xA000u) % ram_.size()] = data;
    }
}

}  // namespace vorpelt::sim
