// SPDX-License-Identifier: MIT
#include "sim/carts/mmm01_cart.h"

namespace vorpelt::sim {

Mmm01Cart::Mmm01Cart(std::vector<uint8_t> rom, std::size_t ram_bytes, bool battery)
    : rom_(std::move(rom)), ram_(ram_bytes, battery) {}

std::size_t Mmm01Cart::rom_bank(uint16_t address) const {
    // Unmapped, A15 and up are high and A14 is the CPU's: the last two banks.
    if (!mapped_) return address < 0x4000 ? 0x1FE : 0x1FF;
    const uint16_t game = game_bits();
    if (address < 0x4000) return rom_bank_ & ~game;  // the game's own bank 0
    // As on an MBC1, the game's bank bits never select its bank 0 here.
    return (rom_bank_ & game) == 0 ? (rom_bank_ | 1u) : rom_bank_;
}

uint8_t Mmm01Cart::read(uint16_t address, bool cs) {
    if (address < 0x8000) return rom_.in_bank(rom_bank(address), address);
    if (ram_window(address, cs) && ram_enabled_) return ram_.read(ram_bank(), address);
    return 0xFF;
}

// The bits marked "unmapped only" keep what they held once the game is mapped.
void Mmm01Cart::write_register(uint16_t address, uint8_t data) {
    switch (address >> 13) {
        case 0:
            ram_enabled_ = (data & 0x0F) == 0x0A;
            if (mapped_) return;
            ram_mask_ = (data >> 4) & 0x03;
            mapped_ = (data & 0x40) != 0;
            return;
        case 1: {
            const unsigned writable = game_bits() | (mapped_ ? 0x00 : 0x60);
            rom_bank_ = static_cast<uint16_t>((rom_bank_ & ~writable) | (data & writable));
            return;
        }
        case 2: {
            const unsigned writable = ram_game_bits() | (mapped_ ? 0x00 : 0x0C);
            ram_bank_ = static_cast<uint8_t>((ram_bank_ & ~writable) | (data & writable));
            if (mapped_) return;
            rom_bank_ = static_cast<uint16_t>((rom_bank_ & 0x7F) | (data & 0x30) << 3);
            mode_locked_ = (data & 0x40) != 0;
            return;
        }
        default:
            if (!mode_locked_) mode_ = data & 0x01;
            if (!mapped_) rom_mask_ = (data >> 2) & 0x0F;
            return;
    }
}

void Mmm01Cart::write(uint16_t address, uint8_t data, Strobe strobe, bool cs) {
    if (strobe != Strobe::WR) return;
    if (address < 0x8000) {
        write_register(address, data);
    } else if (ram_window(address, cs) && ram_enabled_) {
        ram_.write(ram_bank(), address, data);
    }
}

}  // namespace vorpelt::sim
